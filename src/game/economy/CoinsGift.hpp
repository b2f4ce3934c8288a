#pragma once
// The gift of the gift strip once every skin is owned: what a won level pays now, in coins.

#include "engine/core/Handle.hpp"
#include "game/ui/PopUpWindow.hpp"

namespace fb {

class IncomeUpgrade;
class Text;

class CoinsGift : public PopUpWindow {
public:
    // Scene-set.
    void SetIncome(Handle<IncomeUpgrade> income) { _income = income; }
    void SetText(Handle<Text> text) { _amountText = text; }

    // The income of a won level on the present level, as a whole number.
    int Amount() const;
    // Always applies: shows the amount.
    bool TryOpen() override;
    // Button target: pays the amount, then the gift is dealt with.
    void Claim();

private:
    Handle<IncomeUpgrade> _income;
    Handle<Text> _amountText;
};

} // namespace fb
