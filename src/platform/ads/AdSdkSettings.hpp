#pragma once
// What the two simulated ad SDKs are built with: the SDK key, the ad unit ids, how long loads and
// shows take, and the eCPM table that prices every impression. Read from "ads.json".

#include <string>

namespace fb {

// The publisher SDK's own settings object: the units it shows and its own schedule.
struct PublisherSettings {
    std::string InterstitialID;
    std::string RewardedID;
    std::string BannerID;
    double InterstitialCooldownSeconds = 20; // the publisher refuses interstitials closer than this
    double ReloadSeconds = 2;
};

struct AdSdkSettings {
    // Secret: never logged or shown.
    std::string SdkKey;
    std::string InterstitialUnit;
    std::string RewardedUnit;
    std::string BannerUnit;
    PublisherSettings Publisher;
    double InitSeconds = 0.6;
    double LoadSeconds = 1.2;
    double SlowLoadSeconds = 9;
    double FlakyFillChance = 0.5;
    double InterstitialCloseAfterSeconds = 3;
    double RewardedSeconds = 5;
    double CancelAfterSeconds = 1.5;
    double BannerRefreshSeconds = 30;
    float BannerHeight = 50; // density-independent units (a phone banner)
    // US dollars per thousand impressions.
    double InterstitialEcpm = 4.2;
    double RewardedEcpm = 11.5;
    double BannerEcpm = 0.35;

    // The "sdk" section of the asset; missing values keep the defaults above (with a warning when the
    // file cannot be read).
    static AdSdkSettings Load(const std::string& assetPath = "ads.json");
};

} // namespace fb
