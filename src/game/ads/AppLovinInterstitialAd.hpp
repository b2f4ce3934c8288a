#pragma once
// Interstitials straight from the mediation SDK: loads its unit, reloads after every show and retries
// failed loads with a growing pause, and runs the shown request's actions from the SDK's notifications.

#include <string>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "game/ads/AppLovinAdLoader.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class AppLovinInterstitialAd : public Component, public IAdInterstitial {
public:
    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    AdAction& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallInterstitial(const AdRequestPtr& request) override;

    // Keeps the unit, listens to its notifications and starts the first load.
    void InitializeInterstitialAds(const std::string& adUnitId);
    void LoadInterstitial();

    // Set by the adapter that makes it: the mediation SDK it shows through.
    void SetSdk(AdSdkSlots sdk) { _sdk = std::move(sdk); }

private:
    AnalyticHandle _analytic;
    AdAction _onAdLoad;
    AppLovinAdLoader _loader{MaxAdKind::Interstitial};
    AdRequestPtr _request;
    AdSdkSlots _sdk;
};

} // namespace fb
