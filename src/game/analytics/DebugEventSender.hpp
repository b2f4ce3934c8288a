#pragma once
// Writes one log line per parameter, "name : value"; the event name is not written.

#include "game/analytics/IAnalyticEventSender.hpp"

namespace fb {

class DebugEventSender : public IAnalyticEventSender {
public:
    void SendAnalyticEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
};

} // namespace fb
