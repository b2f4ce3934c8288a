/*
 * Builds the publisher SDK's ad components on its own object, wires them to the SDKs and to one
 * shared analytics sender, and answers the load and consent calls. Setup has two stages: Init adds
 * the components at once, and SdkReady gives them settings and revenue handlers when the mediation
 * SDK is initialised. Revenue from all three ad kinds ends in OnAdRevenuePaid.
 */
#include "game/ads/OrvellSDKAdapter.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/ads/OrvellAnalyticsEventSender.hpp"
#include "game/ads/OrvellBanner.hpp"
#include "game/ads/OrvellInterstitialAd.hpp"
#include "game/ads/OrvellRewardedAd.hpp"
#include "platform/AdImpressionService.hpp"
#include "platform/ads/PublisherSdk.hpp"

namespace fb {

void OrvellSDKAdapter::Init() {
    auto* analytics = Object().AddComponent<OrvellAnalyticsEventSender>();
    auto* interstitial = Object().AddComponent<OrvellInterstitialAd>();
    auto* rewarded = Object().AddComponent<OrvellRewardedAd>();
    auto* banner = Object().AddComponent<OrvellBanner>();
    AnalyticHandle analytic = InterfaceHandle<IAdAnalytic>(analytics);
    // The SDK slots go in before SdkReady can run, because the parts' Init methods subscribe
    // through them.
    interstitial->SetSdk(_sdk);
    rewarded->SetSdk(_sdk);
    banner->SetSdk(_sdk);
    interstitial->SetAnalytic(analytic);
    rewarded->SetAnalytic(analytic);
    banner->SetAnalytic(analytic);
    // Kept as handles, so later calls check whether the component still exists.
    _interAd = interstitial->GetHandle<OrvellInterstitialAd>();
    _rewardedAd = rewarded->GetHandle<OrvellRewardedAd>();
    _bannerAd = banner->GetHandle<OrvellBanner>();

    MaxSdk* sdk = _sdk.Max.Get();
    if (!sdk) {
        return;
    }
    // An SDK that is already initialised is handled directly instead of waiting for its
    // notification.
    if (sdk->IsInitialized()) {
        SdkReady();
    } else {
        _initialised = sdk->OnSdkInitialized.Subscribe([this] { SdkReady(); }, this);
    }
}

void OrvellSDKAdapter::SdkReady() {
    MaxSdk* sdk = _sdk.Max.Get();
    // Runs its work once: a second call would subscribe the revenue handlers again and log each
    // payment twice.
    if (_ready || !sdk) {
        return;
    }
    _ready = true;
    if (OrvellRewardedAd* rewarded = _rewardedAd.Get()) {
        rewarded->SetSettings(_settings);
        // The rewarded component has no revenue hook of its own, so the adapter subscribes for it;
        // the other two subscribe in their Init.
        sdk->Rewarded.RevenuePaid.Subscribe(&OrvellSDKAdapter::OnAdRevenuePaid, this);
    }
    if (OrvellInterstitialAd* interstitial = _interAd.Get()) {
        interstitial->Init(&OrvellSDKAdapter::OnAdRevenuePaid, _settings);
    }
    if (OrvellBanner* banner = _bannerAd.Get()) {
        banner->Init(&OrvellSDKAdapter::OnAdRevenuePaid);
    }
    // Set only when Init had to wait for the notification; on the direct path there is nothing to
    // unsubscribe.
    if (_initialised) {
        sdk->OnSdkInitialized.Unsubscribe(_initialised);
        _initialised = {};
    }
}

// Logs one ad impression per payment, with the amount as the SDK gives it and the currency fixed
// to USD.
void OrvellSDKAdapter::OnAdRevenuePaid(std::string, MaxAdInfo info) {
    AnalyticsParams params;
    params.Add("adUnitIdentifier", info.AdUnitIdentifier)
        .Add("currency", std::string("USD"))
        .Add("networkName", info.NetworkName)
        .Add("value", info.Revenue);
    AdImpressionService::LogAdImpression(params);
}

void OrvellSDKAdapter::CallDebug() {
    if (MaxSdk* sdk = _sdk.Max.Get()) {
        sdk->ShowMediationDebugger();
    }
}

bool OrvellSDKAdapter::IsInterstitialLoaded() {
    OrvellInterstitialAd* interstitial = _interAd.Get();
    // The debug switch wins over the SDK's answer, so the not-loaded case can be tried while an ad
    // is ready.
    return !AdsWork::Debug_InterstitialNotLoad && interstitial && interstitial->IsLoadAd();
}

bool OrvellSDKAdapter::IsRewardedLoaded() {
    OrvellRewardedAd* rewarded = _rewardedAd.Get();
    return !AdsWork::Debug_RewardNotLoad && rewarded && rewarded->IsLoadAd();
}

void OrvellSDKAdapter::SetPersonalisedAds(bool personalised) {
    _personalised = personalised;
    // Consent goes to the publisher SDK when there is one; the mediation SDK is told directly only
    // in its absence.
    if (PublisherSdk* publisher = _sdk.Publisher.Get()) {
        publisher->SetHasUserConsent(personalised);
    } else if (MaxSdk* sdk = _sdk.Max.Get()) {
        sdk->SetHasUserConsent(personalised);
    }
}

} // namespace fb
