#pragma once
// Keeps a reward button usable only while the broker can serve a rewarded request. Checked one physics
// step after the first frame and at every rewarded or interstitial load, not when an ad is used up.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Button;

class RewardButtonStatus : public Component {
public:
    // When set the button is always usable; open to other code.
    bool ForceSkipADCheck = false;

    void CheckButton();

protected:
    void OnFirstFrame() override;

private:
    Routine FirstCheck();
    Handle<Button> _rewardButton;
};

} // namespace fb
