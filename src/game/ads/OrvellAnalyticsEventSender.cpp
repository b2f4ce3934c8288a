/*
 * Counts finished shows by ad type, through one event object for rewarded ads and one for
 * interstitials. Placement, result and revenue are not used.
 */
#include "game/ads/OrvellAnalyticsEventSender.hpp"

#include "engine/core/Application.hpp"
#include "game/analytics/AdCounterEvents.hpp"

namespace fb {

// Defined here and not in the header, where the two event types are only declared: unique_ptr
// needs the full type to delete them.
OrvellAnalyticsEventSender::OrvellAnalyticsEventSender() = default;
OrvellAnalyticsEventSender::~OrvellAnalyticsEventSender() = default;

bool OrvellAnalyticsEventSender::ConnectionStatus() const {
    return Application::InternetReachable();
}

void OrvellAnalyticsEventSender::VideoAdsWatch(AdType type, const std::string&, AdResult, const AdRevenue&) {
    // Every finished show counts, whatever its result: a skipped rewarded ad was still watched.
    if (type == AdType::rewarded) {
        // Made at the first rewarded show and then reused.
        if (!_rewardedEvent) {
            _rewardedEvent = std::make_unique<RewardedEvent>();
        }
        _rewardedEvent->ReportEvent();
    } else if (type == AdType::interstitial) {
        if (!_interstitialEvent) {
            _interstitialEvent = std::make_unique<InterstitialEvent>();
        }
        _interstitialEvent->ReportEvent();
    }
}

} // namespace fb
