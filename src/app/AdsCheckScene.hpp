#pragma once
// A hidden scene for trying the ad layer by hand and from scenarios (flagball --scene __ads_check):
// buttons that ask the broker for a rewarded ad (paying 50 coins), an interstitial and the banner, with
// the coin balance on screen. The game never opens it.

namespace fb {
class World;
void RegisterAdsCheckScene(World& world);
} // namespace fb
