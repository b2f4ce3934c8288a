/*
 * Records ad impressions in one shared journal, created on first use, and flushes it after each
 * event.
 */
#include "platform/AdImpressionService.hpp"

namespace fb {

AnalyticsJournal& AdImpressionService::Journal() {
    static AnalyticsJournal journal("ad_impressions");
    return journal;
}

void AdImpressionService::LogAdImpression(const AnalyticsParams& params) {
    Journal().Record(EventName, params, true);
    Journal().Flush();
}

} // namespace fb
