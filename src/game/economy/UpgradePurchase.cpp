/*
 * Sells one upgrade level. BuyUpgrade either takes coins and calls RaiseCount at once, or leaves
 * RaiseCount to the ad request's reward callback.
 */
#include "game/economy/UpgradePurchase.hpp"

#include <cctype>

#include "game/ads/AskForAd.hpp"
#include "game/economy/AbstractUpgrade.hpp"
#include "game/progress/Money.hpp"

namespace fb {

namespace {
void RaiseCount(Handle<AbstractUpgrade> handle, const std::function<void()>& redraw) {
    AbstractUpgrade* upgrade = handle.Get();
    if (!upgrade) {
        return;
    }
    // The count rises before the redraw so that the button shows the next level's price; the
    // redraw set off by paying still saw the old count.
    upgrade->SetCount(upgrade->Count() + 1);
    if (redraw) {
        redraw();
    }
    upgrade->OnUpgrade();
}
} // namespace

std::string UpgradeAdPlacement(const AbstractUpgrade& upgrade) {
    std::string code = upgrade.UpgradeCode();
    for (char& c : code) {
        // The cast matters because tolower is undefined for negative char values. "StartUnit"
        // becomes "ad_reward_startunit".
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return "ad_reward_" + code;
}

void BuyUpgrade(Handle<AbstractUpgrade> handle, bool useAd, std::function<void()> redraw) {
    AbstractUpgrade* upgrade = handle.Get();
    if (!upgrade) {
        return;
    }
    int cost = upgrade->Cost();
    if (Money::MoneyCount() >= cost) {
        // Paying raises the coin event first, which redraws every upgrade button.
        Money::SetMoneyCount(Money::MoneyCount() - cost);
        RaiseCount(handle, redraw);
        return;
    }
    if (!useAd) {
        return;
    }
    AskForRewardedAd(UpgradeAdPlacement(*upgrade), [handle, redraw](AdRequest& request) {
        // Appended to OnReward alone, so closing the ad raises nothing by itself.
        request.OnReward.Append([handle, redraw] { RaiseCount(handle, redraw); });
    });
}

} // namespace fb
