#pragma once
// Interstitials straight from the mediation SDK: loads its unit, reloads after every show and retries
// failed loads with a growing pause, and runs the shown request's actions from the SDK's notifications.

#include <string>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"

namespace fb {

class AppLovinInterstitialAd : public Component, public IAdInterstitial {
public:
    static constexpr const char* Placeholder = "YOUR_AD_UNIT_ID";

    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    AdAction& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallInterstitial(AdRequestPtr request) override;

    // Keeps the unit, listens to its notifications and starts the first load.
    void InitializeInterstitialAds(const std::string& adUnitId);
    void LoadInterstitial();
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
