#pragma once
// Rewarded ads through the publisher's ad SDK. Busy from an accepted show until the SDK's finish
// callback, which pays the reward (or tells the caller it was not waited for) and closes the request.
// It never runs its load action: the publisher SDK loads on its own and says nothing about it.

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "platform/ads/AdSdkSettings.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class OrvellRewardedAd : public Component, public IAdRewarded {
public:
    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    AdAction& OnAdLoad() override { return _onAdLoad; }
    bool IsLoadAd() override;
    bool TryCallRewarded(const AdRequestPtr& request) override;

    void SetSettings(PublisherSettings settings) { _settings = std::move(settings); }
    // The publisher SDK's finish callback: success when the reward was earned.
    void OnADSFinished(bool success);
    bool IsBusy() const { return _request != nullptr; }

    // Set by the adapter that makes it: the mediation SDK and the publisher SDK over it.
    void SetSdk(AdSdkSlots sdk) { _sdk = std::move(sdk); }

private:
    AnalyticHandle _analytic;
    AdAction _onAdLoad;
    PublisherSettings _settings;
    AdRequestPtr _request;
    AdSdkSlots _sdk;
};

} // namespace fb
