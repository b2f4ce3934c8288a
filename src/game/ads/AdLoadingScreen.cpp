#include "game/ads/AdLoadingScreen.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/ads/AdsWork.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

void AdLoadingScreen::SetParts(Handle<SceneObject> noVideoMessage, double giveUpSeconds) {
    _noVideoMessage = noVideoMessage;
    _giveUpSeconds = giveUpSeconds;
}

void AdLoadingScreen::OnCreate() {
    // Every wait behind the overlay is a wait for the rewarded ad (both kinds of request wait on it), so
    // its failed load ends the wait: the retries that follow are too far apart to keep a player there.
    if (MaxSdk* sdk = _ads.Sdk.Get()) {
        sdk->Rewarded.LoadFailed.Subscribe(
            [this](std::string, MaxErrorInfo) {
                if (IsActive()) {
                    GiveUp();
                }
            },
            this);
    }
}

void AdLoadingScreen::OnActivate() {
    // The broker's canvas outlives every scene: its card is fitted to the screen as it shows, wide
    // screens matching the height as the game's own canvases do.
    if (Canvas* canvas = Object().GetComponentInParent<Canvas>(); canvas && Screen::Height() > 0) {
        const Vec2 reference = canvas->ReferenceResolution();
        canvas->SetMatch(float(Screen::Width()) / float(Screen::Height()) > reference.x / reference.y ? 1.0f
                                                                                                      : 0.0f);
    }
    if (_giveUpSeconds > 0) {
        StartRoutine(GiveUpLater(_giveUpSeconds));
    }
}

Routine AdLoadingScreen::GiveUpLater(double seconds) {
    // Real time: the wait is the player's, whatever the game's clock does meanwhile.
    co_await WaitRealSeconds(seconds);
    GiveUp();
}

void AdLoadingScreen::GiveUp() {
    AdsWork* broker = _ads.Broker.Get();
    if (!broker) {
        return;
    }
    Log::Info("Ad wait given up: no video");
    if (SceneObject* message = _noVideoMessage.Get()) {
        message->SetActive(true);
        message->SetAsLastSibling();
        // The overlay closes below, so the broker, which stays, takes the line down.
        Handle<SceneObject> handle = _noVideoMessage;
        broker->CancelCall("HideNoVideoMessage");
        broker->ScheduleCall("HideNoVideoMessage", MessageSeconds, [handle] {
            if (SceneObject* m = handle.Get()) {
                m->SetActive(false);
            }
        });
    }
    // As the player's "No thanks": the held request's not-waited step runs and the pending re-call goes.
    // This overlay closes with it, which ends this component's routines.
    broker->CloseLoading();
}

} // namespace fb
