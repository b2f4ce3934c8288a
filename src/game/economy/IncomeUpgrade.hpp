#pragma once
// More coins per won level.

#include "game/economy/AbstractUpgrade.hpp"

namespace fb {

class IncomeUpgrade : public AbstractUpgrade {
public:
    int Cost() override { return SaturateToInt(100 + 90LL * Count()); }
    float Value() override;
    // Shows what the next win pays: the counter has already moved on when the income is paid.
    std::string UpgradeText() override;
    std::string UpgradeCode() const override { return "Income"; }
};

} // namespace fb
