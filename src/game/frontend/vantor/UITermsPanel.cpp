/*
 * Connects the two buttons to overridable click handlers on the first frame and disconnects them
 * on destruction. Accepting tells the listeners first and then destroys the panel's object.
 */
#include "game/frontend/vantor/UITermsPanel.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"

namespace fb::VantorAds {

void UITermsPanel::OnFirstFrame() {
    if (Button* accept = _acceptButton.Get()) {
        _acceptListener = accept->AddListener([this] { OnAcceptClick(); }, this);
    }
    if (Button* privacy = _privacyButton.Get()) {
        _privacyListener = privacy->AddListener([this] { OnPrivacyClick(); }, this);
    }
    // Later siblings are drawn over earlier ones, so the panel covers the rest of its parent.
    Object().SetAsLastSibling();
}

void UITermsPanel::OnAcceptClick() {
    // Raised before Hide, because the event belongs to the component that Hide destroys.
    EventOnAcceptClick.Raise();
    Hide();
}

void UITermsPanel::OnPrivacyClick() {
    if (!PrivacyLink.empty()) {
        Application::OpenUrl(PrivacyLink);
    }
}

void UITermsPanel::Hide() {
    GetWorld().Destroy(&Object());
}

void UITermsPanel::OnDestroyed() {
    // The listeners capture this panel, so they must not outlive it on a button that does.
    if (Button* accept = _acceptButton.Get()) {
        accept->RemoveListener(_acceptListener);
    }
    if (Button* privacy = _privacyButton.Get()) {
        privacy->RemoveListener(_privacyListener);
    }
}

} // namespace fb::VantorAds
