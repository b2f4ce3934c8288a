/*
 * Ties one interstitial unit to the mediation SDK's notifications and turns them into steps of the
 * current request. InitializeInterstitialAds subscribes the handlers and then starts the shared
 * loader, whose Mine check drops notifications about other units. TryCallInterstitial stores the
 * request, and the handlers pick it up from _request when the SDK reports back.
 */
#include "game/ads/AppLovinInterstitialAd.hpp"

#include "platform/ads/MaxSdk.hpp"

namespace fb {

bool AppLovinInterstitialAd::IsLoadAd() {
    return _loader.IsReady();
}

void AppLovinInterstitialAd::InitializeInterstitialAds(const std::string& adUnitId) {
    MaxSdk* sdk = _sdk.Max.Get();
    // Without an SDK neither the handlers nor the loader are set up.
    if (!sdk) {
        return;
    }
    MaxAdEvents& events = sdk->Interstitial;
    events.Displayed.Subscribe(
        [this](std::string unit, MaxAdInfo) {
            if (_loader.Mine(unit)) {
                _onAdLoad.Clear();
                // The local copy stays on this request even if its action asks for another ad and
                // so replaces _request.
                if (AdRequestPtr request = _request) {
                    request->OnDisplay.Run();
                }
            }
        },
        this);
    events.DisplayFailed.Subscribe(
        [this](std::string unit, MaxErrorInfo, MaxAdInfo) {
            if (!_loader.Mine(unit) || !_request) {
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
            if (!_loader.Mine(unit)) {
                return;
            }
            if (AdRequestPtr request = _request) {
                request->OnClose.Run();
                if (IAdAnalytic* analytic = _analytic.Get()) {
                    analytic->VideoAdsWatch(AdType::interstitial, request->PlacementName, AdResult::watched,
                                            AdRevenue::FromDouble(info.Revenue, "USD"));
                }
            }
            // Runs even when no request is held, so the next show has a load under way.
            LoadInterstitial();
        },
        this);
    _loader.Start(*this, _sdk.Max, adUnitId, _onAdLoad);
}

void AppLovinInterstitialAd::LoadInterstitial() {
    _loader.Load();
}

bool AppLovinInterstitialAd::TryCallInterstitial(const AdRequestPtr& request) {
    // Must come before the show, because the handlers find the request only through this field.
    _request = request;
    MaxSdk* sdk = _sdk.Max.Get();
    if (!sdk || !sdk->IsInterstitialReady(_loader.UnitId())) {
        return false;
    }
    sdk->ShowInterstitial(_loader.UnitId());
    return true;
}

} // namespace fb
