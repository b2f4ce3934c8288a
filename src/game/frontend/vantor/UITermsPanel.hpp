#pragma once
// The terms-of-use panel: an accept button that tells its listeners and closes the panel, and a
// privacy button that opens the privacy policy in the browser.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"

namespace fb {
class Button;
}

namespace fb::VantorAds {

class UITermsPanel : public Component {
public:
    Event<> EventOnAcceptClick;

    // Scene-set.
    void SetAcceptButton(Handle<Button> button) { _acceptButton = button; }
    void SetPrivacyButton(Handle<Button> button) { _privacyButton = button; }
    void SetPrivacyLink(std::string link) { PrivacyLink = std::move(link); }
    std::string PrivacyLink;

    virtual void OnAcceptClick();
    virtual void OnPrivacyClick();
    // Destroys the panel's object.
    virtual void Hide();

protected:
    // Wires the buttons and moves the panel above its siblings, once the scene has set its fields.
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    Handle<Button> _acceptButton;
    Handle<Button> _privacyButton;
    Subscription _acceptListener;
    Subscription _privacyListener;
};

// Told when the terms have been accepted.
class ITermsElement {
public:
    virtual ~ITermsElement() = default;
    virtual void SetStatus(bool termsStatus) = 0;
};

} // namespace fb::VantorAds
