#include "game/ads/RewardButtonStatus.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Translation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsWork.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

const char* RewardButtonStatus::ReasonText(Unavailable reason) {
    switch (reason) {
    case Unavailable::Loading:
        return TrNoop("LOADING AD...");
    case Unavailable::SlowNetwork:
        return TrNoop("SLOW NETWORK");
    case Unavailable::NoVideo:
        return TrNoop("NO VIDEO NOW");
    case Unavailable::Offline:
        return TrNoop("OFFLINE");
    case Unavailable::No:
        break;
    }
    return "";
}

Button* RewardButtonStatus::KeptButton() const {
    return _keptButton ? _keptButton.Get() : Object().GetComponent<Button>();
}

void RewardButtonStatus::OnFirstFrame() {
    if (Button* button = KeptButton()) {
        _rewardButton = button->GetHandle<Button>();
    }
    if (Text* caption = _caption.Get()) {
        _ownCaption = caption->GetText();
        _ownMessage = caption->Message();
        // A reason is longer than most captions: it is drawn smaller rather than past the button.
        caption->SetShrinkToFit(true);
    }
    _firstFrameSeen = true;
    StartRoutine(FirstCheck());
    if (MaxSdk* sdk = _ads.Sdk.Get()) {
        // Owned by this component: a notification after it is gone never reaches it.
        sdk->Rewarded.Loaded.Subscribe([this](std::string, MaxAdInfo) { CheckButton(); }, this);
        sdk->Interstitial.Loaded.Subscribe([this](std::string, MaxAdInfo) { CheckButton(); }, this);
        // A failed load changes only what the button says: it was not usable before either.
        sdk->Rewarded.LoadFailed.Subscribe([this](std::string, MaxErrorInfo) { CheckButton(); }, this);
    }
}

void RewardButtonStatus::OnActivate() {
    // A button shown again (its pop-up reopened) says what holds now, not what held when it hid.
    if (_checked) {
        _waitingSince = -1;
        CheckButton();
    } else if (_firstFrameSeen) {
        // Hidden again before the first check came (which hiding stopped).
        StartRoutine(FirstCheck());
    }
}

void RewardButtonStatus::OnDeactivate() {
    // On a part of the button that hides, the button pays some other way now (with coins): usable, and
    // the caption (hidden with the part) says its own words when the part shows again.
    if (!_keptButton || !_firstFrameSeen) {
        return;
    }
    _waitingSince = -1;
    if (Button* button = _keptButton.Get()) {
        button->SetInteractable(true);
    }
    ShowReason(Unavailable::No);
}

Routine RewardButtonStatus::FirstCheck() {
    co_await NextPhysicsStep();
    CheckButton();
}

Routine RewardButtonStatus::CheckWhenSlow() {
    // Real time: the player's wait, whatever the game's clock does meanwhile.
    co_await WaitRealSeconds(SlowSeconds);
    CheckButton();
}

void RewardButtonStatus::CheckButton() {
    if (IsDestroyed()) {
        return;
    }
    Button* button = KeptButton();
    if (!button || (_keptButton && !IsActive())) {
        return;
    }
    _rewardButton = button->GetHandle<Button>();
    _checked = true;
    AdsWork* broker = _ads.Broker.Get();
    const bool usable = ForceSkipADCheck || (broker && broker->IsRewardLoaded());
    button->SetInteractable(usable);
    Unavailable reason = Unavailable::No;
    if (!usable) {
        // The rewarded load's last answer: a failure stands until a load succeeds.
        const MaxSdk* sdk = _ads.Sdk.Get();
        const int lastError = sdk ? sdk->LastLoadError(MaxAdKind::Rewarded) : 0;
        if (!Application::InternetReachable() || lastError == MaxSdk::NoNetwork) {
            reason = Unavailable::Offline;
        } else if (lastError != 0) {
            reason = Unavailable::NoVideo;
        } else {
            const double now = Time::RealTimeSinceStartup();
            // A hidden button starts waiting when it shows (OnActivate checks again).
            if (_waitingSince < 0 && IsActive()) {
                _waitingSince = now;
                StartRoutine(CheckWhenSlow());
            }
            reason =
                now - _waitingSince >= SlowSeconds - 0.01 ? Unavailable::SlowNetwork : Unavailable::Loading;
        }
    }
    if (reason != Unavailable::Loading && reason != Unavailable::SlowNetwork) {
        _waitingSince = -1;
    }
    ShowReason(reason);
}

void RewardButtonStatus::ShowReason(Unavailable reason) {
    _reason = reason;
    if (Text* caption = _caption.Get()) {
        if (reason != Unavailable::No) {
            caption->SetMessage(ReasonText(reason));
        } else if (!_ownMessage.empty()) {
            caption->SetMessage(_ownMessage);
        } else {
            caption->SetText(_ownCaption);
        }
    }
    for (const Handle<SceneObject>& h : _hidden) {
        if (SceneObject* o = h.Get()) {
            o->SetActive(reason == Unavailable::No);
        }
    }
}

} // namespace fb
