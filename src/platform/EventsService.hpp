#pragma once
// Stand-in for the events-and-revenue analytics service: queues reported events and sends the queue
// on SendEventsBuffer, every 10 s of real time, and at exit.

#include <string>

#include "platform/AnalyticsJournal.hpp"
#include "platform/AnalyticsParams.hpp"

namespace fb {

class EventsService {
public:
    static constexpr double FlushPeriodSeconds = 10.0;
    static void ReportEvent(const std::string& name, const AnalyticsParams& params = {});
    static void SendEventsBuffer();
    static void ReportRevenue(double amount, const std::string& currency, const AnalyticsParams& params = {});
    static AnalyticsJournal& Journal();
};

} // namespace fb
