/*
 * Builds the numbered names and one-entry parameter tables of the counter events and passes them
 * to the dispatcher.
 */
#include "game/analytics/EventSender.hpp"

#include "game/analytics/AnalyticEventDispatcher.hpp"

namespace fb {

std::string EventSender::WithNumber(const std::string& eventName, int number) {
    std::string out = eventName;
    auto at = out.find("{0}");
    // Only the first "{0}" is replaced, so "RR{0}" with 7 gives "RR7"; a name without one comes
    // back unchanged.
    if (at != std::string::npos) {
        out.replace(at, 3, std::to_string(number));
    }
    return out;
}

void EventSender::SendEvent(const std::string& eventName, int param) {
    AnalyticsParams table;
    table.Add("count", param);
    SendEvent(eventName, table);
}

void EventSender::SendEvent(const std::string& eventName, const AnalyticsParams& table) {
    AnalyticEventDispatcher::SendToCounterSenders(eventName, table);
}

} // namespace fb
