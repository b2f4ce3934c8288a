#include "game/ads/AppLovinInterstitialAd.hpp"

#include "game/ads/AppLovinRetry.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

bool AppLovinInterstitialAd::IsLoadAd() {
    MaxSdk* sdk = MaxSdk::Instance();
    return sdk && sdk->IsInterstitialReady(_adUnitId);
}

void AppLovinInterstitialAd::InitializeInterstitialAds(const std::string& adUnitId) {
    MaxSdk* sdk = MaxSdk::Instance();
    if (!sdk) {
        return;
    }
    _adUnitId = adUnitId;
    MaxAdEvents& events = sdk->Interstitial;
    events.Loaded.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (Mine(unit)) {
                _retryAttempt = 0;
                _onAdLoad.Run();
            }
        },
        this);
    events.LoadFailed.Subscribe(
        [this](std::string unit, MaxErrorInfo) {
            if (Mine(unit)) {
                ++_retryAttempt;
                ScheduleCall("LoadInterstitial", AppLovinRetryDelay(_retryAttempt),
                             [this] { LoadInterstitial(); });
            }
        },
        this);
    events.Displayed.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (Mine(unit)) {
                _onAdLoad.Clear();
                if (AdRequestPtr request = _request) {
                    request->OnDisplay.Run();
                }
            }
        },
        this);
    events.DisplayFailed.Subscribe(
        [this](std::string unit, MaxErrorInfo, MaxAdInfo) {
            if (!Mine(unit) || !_request) {
                return;
            }
            AdRequestPtr request = _request;
            if (IAdAnalytic* analytic = _analytic.Get()) {
                analytic->VideoAdsStarted(AdType::interstitial, request->PlacementName, AdResult::start);
            }
            request->OnClose.Run();
        },
        this);
    events.Hidden.Subscribe(
        [this](std::string unit, MaxAdInfo info) {
            if (!Mine(unit)) {
                return;
            }
            if (AdRequestPtr request = _request) {
                request->OnClose.Run();
                if (IAdAnalytic* analytic = _analytic.Get()) {
                    analytic->VideoAdsWatch(AdType::interstitial, request->PlacementName, AdResult::watched,
                                            AdRevenue::FromDouble(info.Revenue, "USD"));
                }
            }
            LoadInterstitial();
        },
        this);
    LoadInterstitial();
}

void AppLovinInterstitialAd::LoadInterstitial() {
    if (MaxSdk* sdk = MaxSdk::Instance()) {
        sdk->LoadInterstitial(_adUnitId);
    }
}

bool AppLovinInterstitialAd::TryCallInterstitial(AdRequestPtr request) {
    _request = request;
    MaxSdk* sdk = MaxSdk::Instance();
    if (!sdk || !sdk->IsInterstitialReady(_adUnitId)) {
        return false;
    }
    sdk->ShowInterstitial(_adUnitId);
    return true;
}

} // namespace fb
