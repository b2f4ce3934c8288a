#pragma once
// The one-time data-protection consent panel: shown until the player answers, accepting or declining,
// which is remembered until the stored settings are cleared. A decline keeps the ads from being
// personalised; the settings can change the answer later (SetPersonalisedAds).

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdConsent.hpp"

namespace fb {

class SceneObject;

class GDPRMenu : public Component {
public:
    static constexpr const char* Key = AdConsent::AcceptedKey;
    static constexpr const char* DeclinedKey = AdConsent::DeclinedKey;
    // Accepted only when the stored value is exactly 1.
    static bool IsAcceptedGDPR();
    static void SetAcceptedGDPR(bool accepted);
    // Either answer stops the asking.
    static bool IsAnswered() { return AdConsent::Answered(); }

    void SetPanel(Handle<SceneObject> panel) { _panel = panel; }
    // Button targets.
    void Accept();
    void Decline();

protected:
    void OnFirstFrame() override { ShowIfNeeded(); }

private:
    void ShowIfNeeded();
    Handle<SceneObject> _panel;
};

} // namespace fb
