#include "game/battle/EndStageController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/ads/AskForAd.hpp"
#include "game/ads/TimeSinceLastAds.hpp"

namespace fb {

void EndStageController::Fade() {
    if (Animator* fader = _fader.Get()) {
        fader->SetTrigger(FadeTrigger);
    }
}

void EndStageController::LoadMenu() {
    Fade();
    if (TimeSinceLastAds::Sec() < InterstitialPause) {
        GetWorld().LoadScene(MenuScene);
        return;
    }
    // The world outlives this scene's components, and the broker may close the ad after they are gone.
    // The close step runs whether an ad was shown or not, so every request restarts the pause.
    World* world = &GetWorld();
    const bool asked = AskForInterstitial(
        Placement,
        [world](AdRequest& request) {
            request.OnClose.Append([world] {
                world->LoadScene(MenuScene);
                TimeSinceLastAds::Sec() = 0;
            });
        },
        "No ad broker, loading the menu without an interstitial");
    if (!asked) {
        // A normal start always has a broker; a scene opened on its own must still get back to the menu.
        GetWorld().LoadScene(MenuScene);
    }
}

void EndStageController::RestartGame() {
    Fade();
    GetWorld().LoadScene(GameplayScene);
}

} // namespace fb
