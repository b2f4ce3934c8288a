#pragma once
// Stand-in for the publisher's analytics: custom events, queued unless asked to send at once; the queue
// goes out every 10 s of real time, on Flush, and at exit.

#include <string>

#include "platform/AnalyticsJournal.hpp"
#include "platform/AnalyticsParams.hpp"

namespace fb {

class PublisherAnalytics {
public:
    static constexpr double FlushPeriodSeconds = 10.0;
    static void CustomEvent(const std::string& name, const AnalyticsParams& params, bool sendNow);
    static void Flush();
    static AnalyticsJournal& Journal();
};

} // namespace fb
