#pragma once
// Faster unit production on the player's nodes.

#include "engine/core/Handle.hpp"
#include "game/economy/AbstractUpgrade.hpp"

namespace fb {

class ProductionUpgrade : public AbstractUpgrade {
public:
    int Cost() override { return SaturateToInt(100 + 90LL * Count()); }
    // Units per second.
    float Value() override { return 1.0f + 0.05f * float(Count()); }
    std::string UpgradeText() override { return FormatValue(Value()) + " Unit/sec"; }
    std::string UpgradeCode() const override { return "Production"; }

    // The production rate, creating "ProductionUpgradeInstance" when no live instance exists.
    static float GetValue();

protected:
    void OnCreate() override;

private:
    static Handle<ProductionUpgrade>& Instance();
};

} // namespace fb
