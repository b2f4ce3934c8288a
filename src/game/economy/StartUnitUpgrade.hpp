#pragma once
// More start units for the player's start node.

#include "engine/core/Translation.hpp"
#include "game/economy/AbstractUpgrade.hpp"

namespace fb {

class StartUnitUpgrade : public AbstractUpgrade {
public:
    int Cost() override { return SaturateToInt(100 + 240LL * Count()); }
    float Value() override { return ValueFor(Count()); }
    // The start count that this many bought upgrades give.
    static float ValueFor(int count) { return 10.0f + float(count); }
    std::string UpgradeText() override {
        return TrFormat("{value} Units", {{"value", FormatValue(Value())}});
    }
    std::string UpgradeCode() const override { return Code; }
    static constexpr const char* Code = "StartUnit";
};

} // namespace fb
