#pragma once
// The extra-money pop-up: three times what the next win pays, for a rewarded ad.

#include "engine/core/Handle.hpp"
#include "game/ui/PopUpWindow.hpp"

namespace fb {

class IncomeUpgrade;
class Text;

class ExtraMoney : public PopUpWindow {
public:
    // Scene-set.
    void SetPanel(Handle<SceneObject> panel) { _extraMoneyPanel = panel; }
    void SetText(Handle<Text> text) { _extraMoneyText = text; }
    void SetIncome(Handle<IncomeUpgrade> income) { _income = income; }

    // 3 × (400 + 30 × income purchases + 100 × level index), read at the moment of asking.
    int MoneyToGet() const;

    // Button targets.
    void OpenMenu();
    void GetMoreMoney();
    bool TryOpen() override;

protected:
    void OnActivate() override;

private:
    void ShowAmount();

    Handle<SceneObject> _extraMoneyPanel;
    Handle<Text> _extraMoneyText;
    Handle<IncomeUpgrade> _income;
};

} // namespace fb
