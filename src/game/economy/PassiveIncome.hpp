#pragma once
// The menu's passive-income panel: pays for the whole hours since the menu was last opened.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Text;

class PassiveIncome : public Component {
public:
    static constexpr const char* BonusName = "PassiveIncome";

    // The payment for this many hours away on this level index; 0 or less when nothing is paid.
    static int RewardFor(int hours, int level);

    // Scene-set.
    void SetPanel(Handle<SceneObject> panel) { _panel = panel; }
    void SetTexts(Handle<Text> rewardSum, Handle<Text> rewardText) {
        _rewardSum = rewardSum;
        _rewardText = rewardText;
    }

    int Reward() const { return _reward; }
    // Button targets: take the payment, or watch a rewarded ad for up to twice it.
    void GetSimpleReward();
    void GetBonusReward();

protected:
    void OnFirstFrame() override;

private:
    void HidePanel();

    Handle<SceneObject> _panel;
    Handle<Text> _rewardSum;
    Handle<Text> _rewardText;
    int _reward = 0;
};

} // namespace fb
