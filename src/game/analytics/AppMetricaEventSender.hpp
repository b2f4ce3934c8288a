#pragma once
// Reports events to the events service; no sender list of the game holds it.

#include "game/analytics/IAnalyticEventSender.hpp"

namespace fb {

class AppMetricaEventSender : public IAnalyticEventSender {
public:
    void SendAnalyticEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
};

} // namespace fb
