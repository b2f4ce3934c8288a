#pragma once
// The adapter over the publisher's ad SDK: loading and showing are the SDK's; this adapter puts its
// three ad kinds and the watched-ad counters on the broker's object, and reports every impression's
// revenue as the predefined ad-impression event.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "platform/ads/AdSdkSettings.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class OrvellBanner;
class OrvellInterstitialAd;
class OrvellRewardedAd;

class OrvellSDKAdapter : public Component, public IAdAdapter {
public:
    // Scene-set: the publisher SDK's settings object.
    // The SDK stand-ins are the run's, handed in by whoever builds the ad layer.
    OrvellSDKAdapter(PublisherSettings settings, AdSdkSlots sdk)
        : _settings(std::move(settings)), _sdk(std::move(sdk)) {}

    void Init() override;
    void CallDebug() override;
    bool IsInterstitialLoaded() override;
    bool IsRewardedLoaded() override;
    // Passed on to the SDK it asks for ads.
    void SetPersonalisedAds(bool personalised) override;
    bool PersonalisedAds() const override { return _personalised; }

    // Every revenue notification of the three kinds.
    static void OnAdRevenuePaid(std::string unit, MaxAdInfo info);

private:
    void SdkReady();

    PublisherSettings _settings;
    AdSdkSlots _sdk;
    Handle<OrvellInterstitialAd> _interAd;
    Handle<OrvellRewardedAd> _rewardedAd;
    Handle<OrvellBanner> _bannerAd;
    Subscription _initialised;
    bool _ready = false;
    bool _personalised = false;
};

} // namespace fb
