/*
 * Derives the coins for a win from purchases and level: with 2 purchases at level index 5, Value
 * gives 860 and the text shows 960.
 */
#include "game/economy/IncomeUpgrade.hpp"

#include "engine/core/Translation.hpp"
#include "game/progress/Level.hpp"

namespace fb {

float IncomeUpgrade::Value() {
    return float(300.0 + 30.0 * Count() + 100.0 * Level::Current());
}

std::string IncomeUpgrade::UpgradeText() {
    return TrFormat("{value} Coins/lvl",
                    {{"value", FormatValue(float(400.0 + 30.0 * Count() + 100.0 * Level::Current()))}});
}

} // namespace fb
