/*
 * Writes the rounded income into the text on the first frame only, so later purchases do not
 * change it; both handles must be live.
 */
#include "game/economy/IncomeMoneyShower.hpp"

#include <string>

#include "engine/core/Math.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/IncomeUpgrade.hpp"

namespace fb {

void IncomeMoneyShower::OnFirstFrame() {
    IncomeUpgrade* income = _incomeUpgrade.Get();
    Text* text = _incomeMoneyText.Get();
    if (income && text) {
        text->SetText("+" + std::to_string(RoundToInt(income->Value())));
    }
}

} // namespace fb
