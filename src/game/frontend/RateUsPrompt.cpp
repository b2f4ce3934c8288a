/*
 * Lends a panel to the review service and holds the service's completion callback while the player
 * looks at it. The callback is stored when the service asks for the prompt, and is called by Close
 * or, failing that, by OnDestroyed.
 */
#include "game/frontend/RateUsPrompt.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/runtime/Engine.hpp"
#include "platform/ReviewService.hpp"

namespace fb {

void RateUsPrompt::OnFirstFrame() {
    // The lambda outlives this call, so it holds a handle; once the prompt is gone it reports
    // closed at once.
    Handle<RateUsPrompt> self = GetHandle<RateUsPrompt>();
    ReviewService::SetPrompt([self](std::function<void()> closed) {
        RateUsPrompt* prompt = self.Get();
        if (!prompt) {
            closed();
            return;
        }
        prompt->_closed = std::move(closed);
        if (SceneObject* panel = prompt->_panel.Get()) {
            panel->SetActive(true);
        }
    });
}

bool RateUsPrompt::IsShown() const {
    const SceneObject* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

void RateUsPrompt::Close() {
    if (SceneObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
    // Emptied before the call, so a second Close or the later destruction cannot complete the same
    // flow twice.
    if (auto closed = std::exchange(_closed, nullptr)) {
        closed();
    }
}

void RateUsPrompt::OnDestroyed() {
    // A prompt left open when its scene goes still ends the flow.
    if (auto closed = std::exchange(_closed, nullptr)) {
        closed();
    }
    if (Engine::Exists()) {
        ReviewService::SetPrompt(nullptr);
    }
}

} // namespace fb
