#pragma once
// The banner straight from the mediation SDK: created at the bottom centre on an opaque black
// background; every load and refresh is reported as a watched banner.

#include <string>

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"
#include "platform/ads/MaxSdk.hpp"

namespace fb {

class AppLovinBanner : public Component, public IAdBanner {
public:
    static constexpr const char* Placeholder = "YOUR_BANNER_AD_UNIT_ID";

    AnalyticHandle Analytic() const override { return _analytic; }
    void SetAnalytic(AnalyticHandle analytic) override { _analytic = analytic; }
    bool IsOpen() const override { return _isOpen; }
    void ShowBanner() override;
    void HideBanner() override;

    void InitializeBannerAds(const std::string& bannerId);

    // Set by the adapter that makes it: the mediation SDK it shows through.
    void SetSdk(AdSdkSlots sdk) { _sdk = std::move(sdk); }

private:
    AnalyticHandle _analytic;
    std::string _bannerAdUnitId = Placeholder;
    bool _isOpen = false;
    AdSdkSlots _sdk;
};

} // namespace fb
