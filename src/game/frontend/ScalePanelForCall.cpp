/*
 * Raises the panel's height once, after waiting for the first frame to end, and only if somebody
 * listens.
 */
#include "game/frontend/ScalePanelForCall.hpp"

#include "engine/ui/RectTransform.hpp"
#include "game/frontend/ScalePanelForBanner.hpp"

namespace fb {

float ScalePanelForCall::CurrentHeight() const {
    const RectTransform* panel = _callPanel.Get();
    return panel ? panel->Height() : 0.0f;
}

void ScalePanelForCall::OnFirstFrame() {
    StartRoutine(ReportHeight());
}

Routine ScalePanelForCall::ReportHeight() {
    // Screens that subscribe during this frame are still in time; later ones hear nothing.
    co_await EndOfFrame();
    Event<float>& changed = ScalePanelForBanner::OnBannerHeightChanged();
    if (changed.HasListeners()) {
        changed.Raise(CurrentHeight());
    }
}

} // namespace fb
