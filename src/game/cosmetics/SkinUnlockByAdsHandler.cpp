/*
 * Asks for a rewarded ad and completes the unlock from the reward callback, not when Unlock
 * returns. When the broker is missing or has no ad loaded, ShowNoAD plays the message instead,
 * with one routine at a time. That routine needs the panel's resting position, so Capture runs
 * both on the first frame and before each showing.
 */
#include "game/cosmetics/SkinUnlockByAdsHandler.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/cosmetics/SkinBuyElement.hpp"

namespace fb {

// The panel is set on the handler after it is made, so its resting place is taken on the first use.
void SkinUnlockByAdsHandler::Capture() {
    // The position is taken once only: the message routine moves the panel, so a second capture
    // could take a displaced position for the resting one.
    if (_captured) {
        return;
    }
    CanvasGroup* message = _noNetworkMessage.Get();
    RectTransform* rect = message ? message->Object().GetComponent<RectTransform>() : nullptr;
    // The flag stays unset while the panel is missing, so a later call tries again.
    if (rect) {
        _captured = true;
        _noNetworkMessageRectTransform = rect->GetHandle<RectTransform>();
        _noNetworkMessageAnchorPos = rect->AnchoredPosition();
    }
}

void SkinUnlockByAdsHandler::OnFirstFrame() {
    Capture();
}

void SkinUnlockByAdsHandler::OnActivate() {
    if (CanvasGroup* message = _noNetworkMessage.Get()) {
        message->SetAlpha(0);
    }
}

void SkinUnlockByAdsHandler::Setup(SkinBuyElement& cell) {
    if (SceneObject* ads = cell.UnlockableByAdsMarker()) {
        ads->SetActive(true);
    }
    if (SceneObject* money = cell.UnlockableByMoneyMarker()) {
        money->SetActive(false);
    }
    WireUnlockButton(cell);
}

void SkinUnlockByAdsHandler::Unlock(SkinBuyElement& cell) {
    AdsWork* ads = _ads.Broker.Get();
    if (!ads) {
        Log::Warning(NoBrokerWarning);
        ShowNoAD();
        return;
    }
    // A cell's single skin takes precedence over its pack. A cell with neither asks for no ad and
    // shows no message.
    const char* placement = cell.GetSkinElement() ? "unlock-skin"
                            : cell.GetSkinPack()  ? "unlock-skin-pack"
                                                  : nullptr;
    if (!placement) {
        return;
    }
    if (!ads->IsRewardLoaded()) {
        ShowNoAD();
        return;
    }
    AdRequestPtr request = AdRequest::Make(placement);
    // The reward may arrive after the cell or this handler is gone, so the callback keeps handles
    // and unlocks only if both still resolve.
    Handle<SkinUnlockByAdsHandler> self = GetHandle<SkinUnlockByAdsHandler>();
    Handle<SkinBuyElement> target = cell.GetHandle<SkinBuyElement>();
    request->OnReward.Append([self, target] {
        SkinUnlockByAdsHandler* handler = self.Get();
        SkinBuyElement* c = target.Get();
        if (handler && c) {
            // Goes to the base class unlock; calling Unlock here would ask for another ad.
            handler->CommonUnlock(*c);
        }
    });
    ads->CallReward(request);
}

void SkinUnlockByAdsHandler::ShowNoAD() {
    Capture();
    // Two routines at once would both write the panel's position and alpha, so the earlier one is
    // stopped first.
    if (_noNetworkMessageR) {
        StopRoutine(_noNetworkMessageR);
    }
    _noNetworkMessageR = StartRoutine(ShowNoNetworkMessage());
}

Routine SkinUnlockByAdsHandler::ShowNoNetworkMessage() {
    CanvasGroup* message = _noNetworkMessage.Get();
    RectTransform* rect = _noNetworkMessageRectTransform.Get();
    if (!message || !rect) {
        _noNetworkMessageR = {};
        co_return;
    }
    message->Object().SetActive(true);
    // With an amplitude of 60 the panel starts 60 units lower in y. It gains about 15 during the
    // quarter-second fade-in and 20 during the fade-out, as rise runs only inside the two loops.
    Vec2 position = _noNetworkMessageAnchorPos - Vec2{0, _messageMoveAmplitude};
    rect->SetAnchoredPosition(position);
    // Rises the whole time: in over a quarter of a second, a second in full view, out over a third.
    auto rise = [&] {
        position.y += _messageMoveAmplitude * float(Time::DeltaTime());
        // Handles are resolved again on each frame, because the panel can be destroyed while the
        // routine is suspended.
        if (RectTransform* r = _noNetworkMessageRectTransform.Get()) {
            r->SetAnchoredPosition(position);
        }
    };
    float t = 0;
    while (t <= 1) {
        rise();
        t += 4 * float(Time::DeltaTime());
        if (CanvasGroup* m = _noNetworkMessage.Get()) {
            m->SetAlpha(t);
        }
        co_await NextFrame();
    }
    co_await WaitSeconds(1);
    t = 0;
    while (t <= 1) {
        rise();
        t += 3 * float(Time::DeltaTime());
        if (CanvasGroup* m = _noNetworkMessage.Get()) {
            m->SetAlpha(1 - t);
        }
        co_await NextFrame();
    }
    if (CanvasGroup* m = _noNetworkMessage.Get()) {
        m->Object().SetActive(false);
    }
    // Cleared so that the next ShowNoAD does not try to stop a finished routine.
    _noNetworkMessageR = {};
}

} // namespace fb
