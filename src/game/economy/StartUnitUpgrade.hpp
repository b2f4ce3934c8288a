#pragma once
// More start units for the player's start node.

#include "game/economy/AbstractUpgrade.hpp"

namespace fb {

class StartUnitUpgrade : public AbstractUpgrade {
public:
    int Cost() override { return SaturateToInt(100 + 240LL * Count()); }
    float Value() override { return 10.0f + float(Count()); }
    std::string UpgradeText() override { return FormatValue(Value()) + " Units"; }
    std::string UpgradeCode() const override { return "StartUnit"; }
};

} // namespace fb
