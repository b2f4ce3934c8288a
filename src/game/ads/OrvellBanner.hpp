#pragma once
// The banner through the publisher's ad SDK, at the bottom centre.

#include <functional>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class OrvellBanner : public Component, public IAdBanner {
public:
    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    bool IsOpen() const override { return _isOpen; }
    void ShowBanner() override;
    void HideBanner() override;
    // Listens to the banner's revenue notifications.
    void Init(std::function<void(std::string, MaxAdInfo)> onAdRevenuePaid);

    // Set by the adapter that makes it: the mediation SDK and the publisher SDK over it.
    void SetSdk(AdSdkSlots sdk) { _sdk = std::move(sdk); }

private:
    AnalyticHandle _analytic;
    bool _isOpen = false;
    AdSdkSlots _sdk;
};

} // namespace fb
