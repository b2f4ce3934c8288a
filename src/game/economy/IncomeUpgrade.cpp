#include "game/economy/IncomeUpgrade.hpp"

#include "game/battle/Level.hpp"

namespace fb {

float IncomeUpgrade::Value() {
    return float(300 + 30 * Count() + 100 * Level::Current());
}

std::string IncomeUpgrade::UpgradeText() {
    return FormatValue(float(400 + 30 * Count() + 100 * Level::Current())) + " Coins/lvl";
}

} // namespace fb
