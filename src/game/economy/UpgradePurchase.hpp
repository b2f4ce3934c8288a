#pragma once
// Buying one level of an upgrade, shared by every upgrade button: with coins when the balance covers
// the price, else (when allowed) for a rewarded ad under "ad_reward_<code in lower case>".

#include <functional>
#include <string>

#include "engine/core/Handle.hpp"

namespace fb {

class AbstractUpgrade;

// The placement a rewarded purchase of this upgrade is asked under.
std::string UpgradeAdPlacement(const AbstractUpgrade& upgrade);

// Pays and raises the count, or asks for the ad whose reward raises it; after each raise, redraw runs
// and then the upgrade's OnUpgrade. A rewarded purchase takes no coins; nothing happens without either.
void BuyUpgrade(Handle<AbstractUpgrade> upgrade, bool useAd, std::function<void()> redraw);

} // namespace fb
