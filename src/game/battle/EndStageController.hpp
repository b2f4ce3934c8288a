#pragma once
// The buttons of the win and lose screens: back to the menu (with an interstitial when one is due) or
// straight into the next battle.

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class EndStageController : public Component {
public:
    static constexpr const char* FadeTrigger = "Fade";
    static constexpr const char* Placement = "end_level_interstitial";
    static constexpr const char* MenuScene = "Menu";
    static constexpr const char* GameplayScene = "Gameplay";
    // Seconds since the last ad below which no interstitial is asked for.
    static constexpr int InterstitialPause = 40;

    // Scene-set: the screen fader (trigger "Fade").
    void SetFader(Handle<Animator> fader) { _fader = fader; }
    // Button target: returns to the menu, after an interstitial from the ad broker when one is due;
    // without a broker the menu loads at once, with a warning.
    void LoadMenu();
    // Button target: starts a new battle on the current level counter, never with an ad.
    void RestartGame();

private:
    void Fade();

    Handle<Animator> _fader;
};

} // namespace fb
