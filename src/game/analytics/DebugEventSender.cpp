/*
 * Turns an event's parameters into text for the log in table order; an event without parameters
 * leaves no line.
 */
#include "game/analytics/DebugEventSender.hpp"

#include "engine/core/Log.hpp"

namespace fb {

void DebugEventSender::SendAnalyticEvent(const std::string&, const AnalyticsParams& parameters) {
    for (const auto& [name, value] : parameters.Entries()) {
        Log::Info(name + " : " + ToText(value));
    }
}

} // namespace fb
