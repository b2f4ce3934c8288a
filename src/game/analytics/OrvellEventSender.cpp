/*
 * Passes each event on to the publisher's analytics, its name and parameters unchanged.
 */
#include "game/analytics/OrvellEventSender.hpp"

#include "platform/PublisherAnalytics.hpp"

namespace fb {

void OrvellEventSender::SendAnalyticEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    PublisherAnalytics::CustomEvent(eventName, parameters, false);
}

} // namespace fb
