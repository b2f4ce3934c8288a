#pragma once
// Hands events to the publisher's analytics as custom events, queued.

#include "game/analytics/IAnalyticEventSender.hpp"

namespace fb {

class OrvellEventSender : public IAnalyticEventSender {
public:
    void SendAnalyticEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
};

} // namespace fb
