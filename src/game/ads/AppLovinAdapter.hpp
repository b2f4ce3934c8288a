#pragma once
// The adapter that drives the mediation SDK directly. Once initialised by the broker it puts its three
// ad kinds and the events-service ad analytics on the broker's object, and starts them with their unit
// ids as soon as the SDK reports it is ready. F2 opens the SDK's diagnostics.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class AppLovinBanner;
class AppLovinInterstitialAd;
class AppLovinRewardAd;

class AppLovinAdapter : public Component, public IAdAdapter {
public:
    // Build settings: 16 hexadecimal characters each.
    struct Units {
        std::string Interstitial, Rewarded, Banner;
    };
    // The SDK stand-ins are the run's, handed in by whoever builds the ad layer.
    AppLovinAdapter(Units units, AdSdkSlots sdk) : _units(std::move(units)), _sdk(std::move(sdk)) {}

    void Init() override;
    void CallDebug() override;
    // Whether the SDK has an ad of that unit ready, the same question the show step asks.
    bool IsInterstitialLoaded() override;
    bool IsRewardedLoaded() override;
    // Passed on to the SDK it asks for ads.
    void SetPersonalisedAds(bool personalised) override;
    bool PersonalisedAds() const override { return _personalised; }

protected:
    void OnFrame() override;

private:
    void StartAds();

    Units _units;
    AdSdkSlots _sdk;
    Handle<AppLovinInterstitialAd> _interstitialAd;
    Handle<AppLovinRewardAd> _rewardAd;
    Handle<AppLovinBanner> _bannerAd;
    bool _started = false;
    bool _personalised = false;
};

} // namespace fb
