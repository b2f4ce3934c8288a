#include "game/ads/RewardButtonStatus.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/ads/AdsWork.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

void RewardButtonStatus::OnFirstFrame() {
    if (Button* button = Object().GetComponent<Button>()) {
        _rewardButton = button->GetHandle<Button>();
    }
    StartRoutine(FirstCheck());
    if (MaxSdk* sdk = _ads.Sdk.Get()) {
        // Owned by this component: a notification after it is gone never reaches it.
        sdk->Rewarded.Loaded.Subscribe([this](std::string, MaxAdInfo) { CheckButton(); }, this);
        sdk->Interstitial.Loaded.Subscribe([this](std::string, MaxAdInfo) { CheckButton(); }, this);
    }
}

Routine RewardButtonStatus::FirstCheck() {
    co_await NextPhysicsStep();
    CheckButton();
}

void RewardButtonStatus::CheckButton() {
    if (IsDestroyed()) {
        return;
    }
    Button* button = Object().GetComponent<Button>();
    if (!button) {
        return;
    }
    _rewardButton = button->GetHandle<Button>();
    AdsWork* broker = _ads.Broker.Get();
    button->SetInteractable(ForceSkipADCheck || (broker && broker->IsRewardLoaded()));
}

} // namespace fb
