#pragma once
// The win screen's payment: the level's income, or a multiple of it for a rewarded ad. The offered
// multiple climbs along a line while the player keeps declining it and starts over once one is taken.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class IncomeUpgrade;
class Text;

class OnWinBonusReward : public Component {
public:
    static constexpr const char* IndexKey = "WinIndex";
    static constexpr double NextButtonDelay = 2.5;

    // Scene-set.
    void SetIncome(Handle<IncomeUpgrade> income) { _income = income; }
    void SetNextButton(Handle<SceneObject> button) { NextButton = button; }
    void SetMultLine(std::vector<int> line) { _multLine = std::move(line); }
    // Scene-set: drawn after the plain reward's amount (its coin icon), so the two stay one centred line.
    void SetRewardSuffix(std::string suffix) { _rewardSuffix = std::move(suffix); }
    void SetTexts(Handle<Text> reward, Handle<Text> rewardBonus, Handle<Text> bonus) {
        _moneyRewardText = reward;
        _moneyRewardBonusText = rewardBonus;
        _moneyBonusText = bonus;
    }

    int Mult() const { return _mult; }
    // The position in the multiple line of the next offer, kept inside the line.
    int Index() const;

    // Button targets: the multiple for a rewarded ad; the plain income (first press only); an explicit
    // reward multiplied for a rewarded ad.
    void UseBonus();
    void SkipBonus();
    void HandleReward(int reward);

    // Raised once the screen's payment is settled.
    Event<> EventOnGetMoney;

protected:
    void OnFirstFrame() override;

private:
    void SetIndex(int index);
    int Income() const;
    void AskForMultiple(int base);

    Handle<IncomeUpgrade> _income;
    int _mult = 1;
    Handle<SceneObject> NextButton;
    std::vector<int> _multLine{3, 5, 7};
    Handle<Text> _moneyRewardText;
    std::string _rewardSuffix;
    Handle<Text> _moneyRewardBonusText;
    Handle<Text> _moneyBonusText;
    bool _clicked = false;
};

} // namespace fb
