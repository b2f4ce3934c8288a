#pragma once
// The ad layer of a run in one call: the two SDK stand-ins, and the broker's kept object with its
// switches and the adapter the settings ("ads.json", section "broker") choose, plus the loading
// overlay whose button leaves a wait. A run builds it once; later calls return the broker built first.

#include <string>

namespace fb {

class AdsWork;
class World;

// What the game says when a rewarded ad cannot be had.
inline constexpr const char* NoVideoText = "No video right now.\nCheck your connection.";

struct AdsBrokerSettings {
    std::string Adapter = "applovin"; // or "orvell"
    bool LateInit = false;
    bool UseInterstitial = true;
    bool UseRewarded = true;
    bool UseBanner = true;
    bool AllowCrossAd = false;
    bool AllowInterstitialLongLoad = false;
    bool AllowRewardedLongLoad = false;
    bool AllowAutoInit = true;
    // A wait behind the loading overlay that lasts this long (real seconds) is given up with the
    // no-video line; 0 leaves it to the player.
    double LoadingGiveUpSeconds = 0;

    static AdsBrokerSettings Load(const std::string& assetPath = "ads.json");
};

AdsWork* EnsureAdsManager(World& world);
// The same with given settings (tests choose the adapter this way).
AdsWork* EnsureAdsManager(World& world, const AdsBrokerSettings& settings);

} // namespace fb
