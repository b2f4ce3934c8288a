#pragma once
// Stand-in for the service that receives the predefined ad-impression event; it sends at once.

#include "platform/AnalyticsJournal.hpp"
#include "platform/AnalyticsParams.hpp"

namespace fb {

class AdImpressionService {
public:
    static constexpr const char* EventName = "ad_impression";
    static void LogAdImpression(const AnalyticsParams& params);
    static AnalyticsJournal& Journal();
};

} // namespace fb
