#include "game/analytics/OrvellEventSender.hpp"

#include "platform/PublisherAnalytics.hpp"

namespace fb {

void OrvellEventSender::SendAnalyticEvent(const std::string& eventName, const AnalyticsParams& parametrs) {
    PublisherAnalytics::CustomEvent(eventName, parametrs, false);
}

} // namespace fb
