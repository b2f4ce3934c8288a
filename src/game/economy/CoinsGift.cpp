/*
 * Shows and pays the coins a won level yields, worked out anew by both TryOpen and Claim, so the
 * two agree only while level and purchase count stay the same.
 */
#include "game/economy/CoinsGift.hpp"

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/IncomeUpgrade.hpp"
#include "game/progress/Money.hpp"

namespace fb {

int CoinsGift::Amount() const {
    IncomeUpgrade* income = _income.Get();
    // Without a linked income the gift is 0.
    return income ? RoundToInt(income->Value()) : 0;
}

bool CoinsGift::TryOpen() {
    if (Text* text = _amountText.Get()) {
        text->SetText("+" + std::to_string(Amount()));
    }
    Object().SetActive(true);
    return true;
}

void CoinsGift::Claim() {
    Money::SetMoneyCount(SaturatingAdd(Money::MoneyCount(), Amount()));
    Dismiss();
}

} // namespace fb
