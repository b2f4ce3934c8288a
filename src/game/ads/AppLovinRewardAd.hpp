#pragma once
// Rewarded ads straight from the mediation SDK: loads and reloads like the interstitial, pays the
// reward at the SDK's reward notification and closes the request when the ad is hidden.

#include <string>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "game/ads/AppLovinAdLoader.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class AppLovinRewardAd : public Component, public IAdRewarded {
public:
    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    AdAction& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallRewarded(const AdRequestPtr& request) override;

    void InitializeRewardedAds(const std::string& unitId);
    void LoadRewardedAd();

    // Set by the adapter that makes it: the mediation SDK it shows through.
    void SetSdk(AdSdkSlots sdk) { _sdk = std::move(sdk); }

private:
    AnalyticHandle _analytic;
    AdAction _onAdLoad;
    AppLovinAdLoader _loader{MaxAdKind::Rewarded};
    AdRequestPtr _request;
    AdSdkSlots _sdk;
};

} // namespace fb
