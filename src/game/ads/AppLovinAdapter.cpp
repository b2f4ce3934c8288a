/*
 * Connects the broker to the mediation SDK in two stages. Init, called by the broker, adds the ad
 * kinds and the analytics to the shared object and hands them what they need. StartAds then gives
 * each kind its unit id, at once or when the SDK reports ready. Between the stages the components
 * can already be found, so a banner wish can reach its kind before the SDK is ready.
 */
#include "game/ads/AppLovinAdapter.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/ads/AppLovinBanner.hpp"
#include "game/ads/AppLovinInterstitialAd.hpp"
#include "game/ads/AppLovinRewardAd.hpp"
#include "game/ads/AppMetricADSEvents.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

void AppLovinAdapter::Init() {
    auto* analytics = Object().AddComponent<AppMetricADSEvents>();
    auto* interstitial = Object().AddComponent<AppLovinInterstitialAd>();
    auto* rewarded = Object().AddComponent<AppLovinRewardAd>();
    auto* banner = Object().AddComponent<AppLovinBanner>();
    AnalyticHandle analytic = InterfaceHandle<IAdAnalytic>(analytics);
    // The SDK slots and analytics are handed over before StartAds, which can run within this same
    // call. The banner, for one, gives up its set-up when its SDK slot is empty.
    interstitial->SetSdk(_sdk);
    rewarded->SetSdk(_sdk);
    banner->SetSdk(_sdk);
    interstitial->SetAnalytic(analytic);
    rewarded->SetAnalytic(analytic);
    banner->SetAnalytic(analytic);
    _interstitialAd = interstitial->GetHandle<AppLovinInterstitialAd>();
    _rewardAd = rewarded->GetHandle<AppLovinRewardAd>();
    _bannerAd = banner->GetHandle<AppLovinBanner>();

    MaxSdk* sdk = _sdk.Max.Get();
    // Without an SDK the components stay on the object but are never started.
    if (!sdk) {
        return;
    }
    // The SDK says it is ready only once: an adapter initialised after that starts at once.
    if (sdk->IsInitialized()) {
        StartAds();
    } else {
        sdk->OnSdkInitialized.Subscribe([this] { StartAds(); }, this);
    }
}

void AppLovinAdapter::StartAds() {
    // Starting a second time would subscribe the kinds to the SDK's events again, so one load
    // would be handled twice.
    if (_started) {
        return;
    }
    _started = true;
    if (AppLovinInterstitialAd* interstitial = _interstitialAd.Get()) {
        interstitial->InitializeInterstitialAds(_units.Interstitial);
    }
    if (AppLovinRewardAd* rewarded = _rewardAd.Get()) {
        rewarded->InitializeRewardedAds(_units.Rewarded);
    }
    if (AppLovinBanner* banner = _bannerAd.Get()) {
        banner->InitializeBannerAds(_units.Banner);
    }
}

void AppLovinAdapter::OnFrame() {
    if (Input::KeyDown(Key::F2)) {
        CallDebug();
    }
}

void AppLovinAdapter::CallDebug() {
    if (MaxSdk* sdk = _sdk.Max.Get()) {
        sdk->ShowMediationDebugger();
    }
}

bool AppLovinAdapter::IsInterstitialLoaded() {
    // The handle is empty before Init, so the answer is then false; the rewarded check works the
    // same way.
    AppLovinInterstitialAd* interstitial = _interstitialAd.Get();
    return interstitial && interstitial->IsLoadAd();
}

bool AppLovinAdapter::IsRewardedLoaded() {
    AppLovinRewardAd* rewarded = _rewardAd.Get();
    return rewarded && rewarded->IsLoadAd();
}

void AppLovinAdapter::SetPersonalisedAds(bool personalised) {
    // Remembered even without an SDK, so PersonalisedAds() returns the last answer given.
    _personalised = personalised;
    if (MaxSdk* sdk = _sdk.Max.Get()) {
        sdk->SetHasUserConsent(personalised);
    }
}

} // namespace fb
