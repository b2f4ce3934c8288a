/*
 * Passes each event name and its parameters unchanged to the events service, behind the common
 * sender interface.
 */
#include "game/analytics/AppMetricaEventSender.hpp"

#include "platform/EventsService.hpp"

namespace fb {

void AppMetricaEventSender::SendAnalyticEvent(const std::string& eventName,
                                              const AnalyticsParams& parameters) {
    EventsService::ReportEvent(eventName, parameters);
}

} // namespace fb
