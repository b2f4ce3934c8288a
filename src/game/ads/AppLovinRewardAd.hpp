#pragma once
// Rewarded ads straight from the mediation SDK: loads and reloads like the interstitial, pays the
// reward at the SDK's reward notification and closes the request when the ad is hidden.

#include <string>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"

namespace fb {

class AppLovinRewardAd : public Component, public IAdRewarded {
public:
    static constexpr const char* Placeholder = "YOUR_AD_UNIT_ID";

    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    AdAction& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallRewarded(AdRequestPtr request) override;

    void InitializeRewardedAds(const std::string& unitId);
    void LoadRewardedAd();
    int RetryAttempt() const { return _retryAttempt; }

private:
    // The notifications come for every ad of the kind; these are the ones of this unit.
    bool Mine(const std::string& unit) const { return unit.compare(_adUnitId) == 0; }

    AnalyticHandle _analytic;
    AdAction _onAdLoad;
    std::string _adUnitId = Placeholder;
    int _retryAttempt = 0;
    AdRequestPtr _request;
};

} // namespace fb
