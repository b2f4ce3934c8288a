#pragma once
// An extra skin; what a purchase unlocks is up to the listeners of OnUpgradeBuy.

#include <functional>

#include "engine/core/Event.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Translation.hpp"
#include "game/economy/AbstractUpgrade.hpp"

namespace fb {

class SkinUpgrade : public AbstractUpgrade {
public:
    int Cost() override { return SaturateToInt(100 + 90LL * Count()); }
    float Value() override { return 1.0f; }
    std::string UpgradeText() override { return Tr("1 New Skin"); }
    std::string UpgradeCode() const override { return "SkinUnlock"; }
    // True while hats and faces remain to unlock, as the skin collection answers through SkinsLeft.
    bool Condition() override { return !SkinsLeft() || SkinsLeft()(); }
    void OnUpgrade() override { OnUpgradeBuy.Raise(); }

    Event<> OnUpgradeBuy;

    // Set by the skin collection: true while fewer than all but one hat and all but one face are unlocked.
    // One per running engine (held in its services), so a new game starts without the last one's.
    static std::function<bool()>& SkinsLeft() { return Services::Current().Get<SkinsLeftCheck>().Fn; }

private:
    struct SkinsLeftCheck {
        std::function<bool()> Fn;
    };
};

} // namespace fb
