#include "game/economy/PassiveIncome.hpp"

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Translation.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AskForAd.hpp"
#include "game/economy/GameTimer.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"

namespace fb {

int PassiveIncome::RewardFor(int hours, int level) {
    if (hours <= 0) {
        return 0;
    }
    // Forty coins an hour for the first day, then a full day's pay however long the player was away.
    long long base = hours < 24 ? 40LL * hours : 960;
    return SaturateToInt(base + 100LL * level);
}

void PassiveIncome::OnFirstFrame() {
    int hours = GameTimer::GetHoursSinceLastTime(BonusName);
    _reward = hours;
    if (hours <= 0) {
        return;
    }
    _reward = RewardFor(hours, Level::Current());
    if (Text* sum = _rewardSum.Get()) {
        sum->SetText("+" + std::to_string(_reward));
    }
    if (Text* text = _rewardText.Get()) {
        text->SetCountMessage("You earned {n} coin while away", "You earned {n} coins while away",
                              std::uint64_t(std::max(_reward, 0)));
    }
    if (SceneObject* panel = _panel.Get()) {
        panel->SetActive(true);
    }
}

void PassiveIncome::GetSimpleReward() {
    Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), _reward));
    HidePanel();
}

void PassiveIncome::GetBonusReward() {
    int reward = _reward;
    auto pay = [reward] { Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), reward)); };
    // A watched ad pays on its reward and again on its close; an ad closed early pays once.
    AskForRewardedAd("new_day_bonus_reward", [pay](AdRequest& request) {
        request.OnReward.Append(pay);
        request.OnClose.Append(pay);
    });
    HidePanel();
}

void PassiveIncome::HidePanel() {
    if (SceneObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
}

} // namespace fb
