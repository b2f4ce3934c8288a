#include "game/analytics/DebugEventSender.hpp"

#include "engine/core/Log.hpp"

namespace fb {

void DebugEventSender::SendAnalyticEvent(const std::string&, const AnalyticsParams& parametrs) {
    for (const auto& [name, value] : parametrs.Entries()) {
        Log::Info(name + " : " + ToText(value));
    }
}

} // namespace fb
