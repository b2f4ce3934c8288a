#pragma once
// Drops every event: that service only ever receives the ad-impression event, sent elsewhere.

#include "game/analytics/IAnalyticEventSender.hpp"

namespace fb {

class FirebaseEventSender : public IAnalyticEventSender {
public:
    void SendAnalyticEvent(const std::string&, const AnalyticsParams&) override {}
};

} // namespace fb
