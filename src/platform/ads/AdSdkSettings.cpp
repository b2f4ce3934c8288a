#include "platform/ads/AdSdkSettings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace fb {

namespace {
using nlohmann::json;

template <class T> void Read(const json& j, const char* key, T& out) {
    if (j.is_object() && j.contains(key) && !j[key].is_null()) {
        try {
            out = j[key].get<T>();
        } catch (const json::exception&) {
            Log::Warning(std::string("ads settings: '") + key + "' has the wrong type");
        }
    }
}
} // namespace

AdSdkSettings AdSdkSettings::Load(const std::string& assetPath) {
    AdSdkSettings s;
    std::string text;
    if (!Resources::ReadText(assetPath, text)) {
        Log::Warning("ads settings: " + assetPath + " not found, using defaults");
        return s;
    }
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("ads settings: " + assetPath + " is not valid JSON, using defaults");
        return s;
    }
    const json sdk = root.value("sdk", json::object());
    Read(sdk, "sdkKey", s.SdkKey);
    Read(sdk, "interstitialUnit", s.InterstitialUnit);
    Read(sdk, "rewardedUnit", s.RewardedUnit);
    Read(sdk, "bannerUnit", s.BannerUnit);
    const json publisher = sdk.value("publisher", json::object());
    Read(publisher, "InterstitialID", s.Publisher.InterstitialID);
    Read(publisher, "RewardedID", s.Publisher.RewardedID);
    Read(publisher, "BannerID", s.Publisher.BannerID);
    Read(publisher, "interstitialCooldownSeconds", s.Publisher.InterstitialCooldownSeconds);
    Read(publisher, "reloadSeconds", s.Publisher.ReloadSeconds);
    Read(sdk, "initSeconds", s.InitSeconds);
    Read(sdk, "loadSeconds", s.LoadSeconds);
    Read(sdk, "slowLoadSeconds", s.SlowLoadSeconds);
    Read(sdk, "flakyFillChance", s.FlakyFillChance);
    Read(sdk, "interstitialCloseAfterSeconds", s.InterstitialCloseAfterSeconds);
    Read(sdk, "rewardedSeconds", s.RewardedSeconds);
    Read(sdk, "cancelAfterSeconds", s.CancelAfterSeconds);
    Read(sdk, "bannerRefreshSeconds", s.BannerRefreshSeconds);
    Read(sdk, "bannerHeight", s.BannerHeight);
    const json ecpm = sdk.value("ecpmUsd", json::object());
    Read(ecpm, "interstitial", s.InterstitialEcpm);
    Read(ecpm, "rewarded", s.RewardedEcpm);
    Read(ecpm, "banner", s.BannerEcpm);
    return s;
}

} // namespace fb
