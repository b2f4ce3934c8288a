/*
 * Turns ad analytics calls into events for the events service. The three public reports differ in
 * their event name and share Report, which builds the same four parameters for each. Only the
 * watch report changes the placement and may send a second, separate revenue report.
 */
#include "game/ads/AppMetricADSEvents.hpp"

#include "engine/core/Application.hpp"
#include "platform/EventsService.hpp"

namespace fb {

bool AppMetricADSEvents::ConnectionStatus() const {
    return Application::InternetReachable();
}

void AppMetricADSEvents::Report(const char* eventName, AdType type, const std::string& placement,
                                AdResult result) const {
    AnalyticsParams params;
    params.Add("ad_type", std::string(ToString(type)))
        .Add("placement", placement)
        .Add("result", std::string(ToString(result)))
        .Add("connection", ConnectionStatus());
    EventsService::ReportEvent(eventName, params);
}

void AppMetricADSEvents::VideoAdsAvailable(AdType type, const std::string& placement, AdResult result) {
    Report("video_ads_available", type, placement, result);
}

void AppMetricADSEvents::VideoAdsStarted(AdType type, const std::string& placement, AdResult result) {
    Report("video_ads_started", type, placement, result);
}

void AppMetricADSEvents::VideoAdsWatch(AdType type, const std::string& placement, AdResult result,
                                       const AdRevenue& revenue) {
    // The watch report tells the two full-screen kinds apart by a suffix on the placement.
    const char* suffix = type == AdType::interstitial ? "_i" : type == AdType::rewarded ? "_r" : "";
    // A placement "shop" goes out as "shop_i" for an interstitial and "shop_r" for a rewarded ad;
    // other types keep "shop".
    Report("video_ads_watch", type, placement + suffix, result);
    // Zero revenue sends the watch event alone.
    if (revenue.Micros > 0) {
        EventsService::ReportRevenue(revenue.Amount(), revenue.Currency);
    }
}

} // namespace fb
