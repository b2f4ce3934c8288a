#pragma once
// The ad analytics of the direct mediation adapter: each report is one event to the events service
// ("video_ads_available", "video_ads_started", "video_ads_watch") with the ad type, the placement, the
// result and whether the device is online; a watched ad that paid also reports its revenue.

#include "engine/core/Component.hpp"
#include "game/ads/AdInterfaces.hpp"

namespace fb {

class AppMetricADSEvents : public Component, public IAdAnalytic {
public:
    bool ConnectionStatus() const override;
    void VideoAdsAvailable(AdType type, const std::string& placement, AdResult result) override;
    void VideoAdsStarted(AdType type, const std::string& placement, AdResult result) override;
    void VideoAdsWatch(AdType type, const std::string& placement, AdResult result,
                       const AdRevenue& revenue) override;

private:
    void Report(const char* eventName, AdType type, const std::string& placement, AdResult result) const;
};

} // namespace fb
