#pragma once
// Keeps a reward button usable only while the broker can serve a rewarded request. Checked one physics
// step after the first frame and at every rewarded or interstitial load, not when an ad is used up.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdLinks.hpp"

namespace fb {

class Button;

class RewardButtonStatus : public Component {
public:
    // When set the button is always usable; open to other code.
    bool ForceSkipADCheck = false;

    void CheckButton();

    // Scene-set: the broker asked whether a rewarded ad can be had, and the SDK whose loads it follows.
    void SetAds(AdLinks ads) { _ads = std::move(ads); }

protected:
    void OnFirstFrame() override;

private:
    Routine FirstCheck();
    Handle<Button> _rewardButton;
    AdLinks _ads;
};

} // namespace fb
