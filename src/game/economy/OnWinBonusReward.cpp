#include "game/economy/OnWinBonusReward.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AskForAd.hpp"
#include "game/ads/TimeSinceLastAds.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/progress/Money.hpp"

namespace fb {

namespace {
std::string Plus(long long amount) {
    return (amount < 0 ? "" : "+") + std::to_string(amount);
}

void Show(Handle<Text> text, const std::string& value) {
    if (Text* t = text.Get()) {
        t->SetText(value);
    }
}
} // namespace

int OnWinBonusReward::Index() const {
    // A stored index outside the line (a shorter line in a later version, a hand-edited store) is read
    // as the nearest end instead of reaching past the line.
    int last = std::max(0, int(_multLine.size()) - 1);
    return std::clamp(Settings::GetInt(IndexKey, 0), 0, last);
}

void OnWinBonusReward::SetIndex(int index) {
    Settings::SetInt(IndexKey, index);
}

int OnWinBonusReward::Income() const {
    IncomeUpgrade* income = _income.Get();
    return income ? RoundToInt(income->Value()) : 0;
}

void OnWinBonusReward::OnFirstFrame() {
    _mult = _multLine.empty() ? 1 : _multLine[std::size_t(Index())];
    // The level counter has already moved past the level just won, so the income includes it.
    int value = Income();
    Show(_moneyRewardText, Plus(value) + _rewardSuffix);
    Show(_moneyRewardBonusText, Plus((long long)value * _mult));
    Show(_moneyBonusText, "x" + std::to_string(_mult));
    Handle<SceneObject> next = NextButton;
    ScheduleCall("ShowNextButton", NextButtonDelay, [next] {
        if (SceneObject* o = next.Get()) {
            o->SetActive(true);
        }
    });
}

void OnWinBonusReward::AskForMultiple(int base) {
    int amount = SaturateToInt((long long)_mult * base);
    Handle<OnWinBonusReward> self = GetHandle<OnWinBonusReward>();
    AskForRewardedAd("reward_bonus", [amount, self](AdRequest& request) {
        request.OnReward.Append([amount] {
            Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), amount));
            TimeSinceLastAds::Sec() = 0;
        });
        request.OnClose.Append([self] {
            if (OnWinBonusReward* s = self.Get()) {
                s->EventOnGetMoney.Raise();
            }
        });
    });
}

void OnWinBonusReward::UseBonus() {
    AskForMultiple(Income());
    // Asking is what resets the line, whatever becomes of the ad.
    SetIndex(0);
}

void OnWinBonusReward::SkipBonus() {
    if (_clicked) {
        return;
    }
    _clicked = true;
    Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), Income()));
    SetIndex(std::clamp(Index() + 1, 0, std::max(0, int(_multLine.size()) - 1)));
    EventOnGetMoney.Raise();
}

void OnWinBonusReward::HandleReward(int reward) {
    Show(_moneyBonusText, Plus(reward));
    AskForMultiple(reward);
}

} // namespace fb
