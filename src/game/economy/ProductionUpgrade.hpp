#pragma once
// Faster unit production on the player's nodes.

#include "engine/core/Handle.hpp"
#include "engine/core/Translation.hpp"
#include "game/economy/AbstractUpgrade.hpp"

namespace fb {

class ProductionUpgrade : public AbstractUpgrade {
public:
    int Cost() override { return SaturateToInt(100 + 90LL * Count()); }
    // Units per second.
    float Value() override { return ValueFor(Count()); }
    // The rate that this many bought upgrades give.
    static float ValueFor(int count) { return 1.0f + 0.05f * float(count); }
    std::string UpgradeText() override {
        return TrFormat("{value} Unit/sec", {{"value", FormatValue(Value())}});
    }
    std::string UpgradeCode() const override { return Code; }
    static constexpr const char* Code = "Production";

    // The production rate, creating "ProductionUpgradeInstance" when no live instance exists.
    static float GetValue();

protected:
    void OnCreate() override;

private:
    static Handle<ProductionUpgrade>& Instance();
};

} // namespace fb
