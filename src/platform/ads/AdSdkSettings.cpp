/*
 * Loads the ad SDK's settings from a data asset on top of the defaults built into AdSdkSettings.
 * Each Read names a key and the field it fills, and problems found on the way are logged together
 * at the end, so the caller gets a usable object whatever the file holds.
 */
#include "platform/ads/AdSdkSettings.hpp"

#include "engine/core/DataFile.hpp"
#include "engine/core/Log.hpp"

namespace fb {

AdSdkSettings AdSdkSettings::Load(const std::string& assetPath) {
    AdSdkSettings s;
    DataFile file = DataFile::Load(assetPath);
    // A missing file is only a warning: the caller receives plain defaults and no other sign of
    // it.
    if (!file.Found()) {
        Log::Warning("ads settings: " + assetPath + " not found, using defaults");
        return s;
    }
    const DataValue sdk = file.Root()["sdk"];
    sdk.Read("sdkKey", s.SdkKey);
    sdk.Read("interstitialUnit", s.InterstitialUnit);
    sdk.Read("rewardedUnit", s.RewardedUnit);
    sdk.Read("bannerUnit", s.BannerUnit);
    const DataValue publisher = sdk["publisher"];
    // These three keys start with a capital, unlike their neighbours, and must match the file's
    // spelling.
    publisher.Read("InterstitialID", s.Publisher.InterstitialID);
    publisher.Read("RewardedID", s.Publisher.RewardedID);
    publisher.Read("BannerID", s.Publisher.BannerID);
    publisher.Read("interstitialCooldownSeconds", s.Publisher.InterstitialCooldownSeconds);
    publisher.Read("reloadSeconds", s.Publisher.ReloadSeconds);
    sdk.Read("initSeconds", s.InitSeconds);
    sdk.Read("loadSeconds", s.LoadSeconds);
    sdk.Read("slowLoadSeconds", s.SlowLoadSeconds);
    sdk.Read("flakyFillChance", s.FlakyFillChance);
    sdk.Read("interstitialCloseAfterSeconds", s.InterstitialCloseAfterSeconds);
    sdk.Read("rewardedSeconds", s.RewardedSeconds);
    sdk.Read("cancelAfterSeconds", s.CancelAfterSeconds);
    sdk.Read("bannerRefreshSeconds", s.BannerRefreshSeconds);
    sdk.Read("bannerHeight", s.BannerHeight);
    // The file groups these three under one object, while the settings keep them as separate
    // fields.
    const DataValue ecpm = sdk["ecpmUsd"];
    ecpm.Read("interstitial", s.InterstitialEcpm);
    ecpm.Read("rewarded", s.RewardedEcpm);
    ecpm.Read("banner", s.BannerEcpm);
    // A bad value keeps its default; the SDK key is never part of a message, only key paths are.
    file.LogProblems(LogLevel::Warning, "ads settings: ");
    return s;
}

} // namespace fb
