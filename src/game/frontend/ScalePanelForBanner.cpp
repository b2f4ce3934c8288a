/*
 * Turns a banner height in density-independent units into canvas units and insets the parent panel
 * by it. The banner source and the height event are shared by all instances through the current
 * services. The loaded notice is picked up on activation only, so the source has to be set before
 * that; a changed height is still noticed by the check on each frame.
 */
#include "game/frontend/ScalePanelForBanner.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Services.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

namespace {
struct BannerState {
    Event<float> HeightChanged;
    ScalePanelForBanner::BannerSource Source;
};
BannerState& State() {
    return Services::Current().Get<BannerState>();
}
} // namespace

Event<float>& ScalePanelForBanner::OnBannerHeightChanged() {
    return State().HeightChanged;
}

void ScalePanelForBanner::SetBannerSource(BannerSource source) {
    State().Source = std::move(source);
}

float ScalePanelForBanner::BannerHeight(float overrideHeight) const {
    const RectTransform* canvas = _canvasTransform.Get();
    return BannerHeightOn(canvas ? canvas->Height() : ReferenceCanvasHeight, overrideHeight);
}

float ScalePanelForBanner::BannerHeightOn(float canvasHeight, float overrideHeight) {
    const BannerSource& source = State().Source;
    float h = overrideHeight > 0 ? overrideHeight
                                 : (source.AdaptiveHeight ? source.AdaptiveHeight() : DefaultBannerHeight);
    // Units become pixels, then a share of the screen, then canvas units: 50 at density 3 on a
    // 2400-pixel screen is 150 pixels, 0.0625 of the height, or 120 on a 1920 canvas.
    return h * Screen::Density() / float(Screen::Height()) * canvasHeight;
}

void ScalePanelForBanner::ApplyInset() {
    RectTransform* panel = Object().GetComponentInParent<RectTransform>();
    if (!panel) {
        return;
    }
    float h = BannerHeight();
    panel->SetAnchoredPosition({0, h * 0.5f});
    panel->SetSizeDelta({0, -h});
    _applied = h;
}

void ScalePanelForBanner::OnFrame() {
    // An adaptive banner can change height after it loaded (rotation, a new fill).
    if (_applied >= 0 && BannerHeight() != _applied) {
        ApplyInset();
    }
}

void ScalePanelForBanner::OnFirstFrame() {
    ApplyInset();
}

void ScalePanelForBanner::OnActivate() {
    // Kept so that OnDeactivate unsubscribes from the same event even if the source has been
    // replaced meanwhile.
    _loadedEvent = State().Source.Loaded;
    if (_loadedEvent) {
        _loaded = _loadedEvent->Subscribe([this] { ApplyInset(); }, this);
    }
}

void ScalePanelForBanner::OnDeactivate() {
    if (_loadedEvent) {
        _loadedEvent->Unsubscribe(_loaded);
        _loadedEvent = nullptr;
    }
}

} // namespace fb
