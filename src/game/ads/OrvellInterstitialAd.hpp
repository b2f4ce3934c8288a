#pragma once
// Interstitials through the publisher's ad SDK: it loads and shows; this component asks for the show by
// placement and runs the request's actions from the mediation SDK's notifications of the publisher's
// interstitial unit. It keeps its last request until the next call replaces it.

#include <functional>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "platform/ads/AdSdkSettings.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class OrvellInterstitialAd : public Component, public IAdInterstitial {
public:
    using RevenueHandler = std::function<void(std::string, MaxAdInfo)>;

    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    AdAction& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallInterstitial(const AdRequestPtr& request) override;

    // Keeps the settings and listens to the interstitial notifications, revenue included.
    void Init(RevenueHandler onAdRevenuePaid, PublisherSettings settings);
    // The publisher SDK's finish callback.
    void OnADSFinished(bool success);

    // Set by the adapter that makes it: the mediation SDK and the publisher SDK over it.
    void SetSdk(AdSdkSlots sdk) { _sdk = std::move(sdk); }

private:
    bool Mine(const std::string& unit) const { return unit.compare(_settings.InterstitialID) == 0; }

    AnalyticHandle _analytic;
    AdAction _onAdLoad;
    PublisherSettings _settings;
    AdRequestPtr _request;
    AdSdkSlots _sdk;
};

} // namespace fb
