#pragma once
// Something that forwards a named event with its parameters to an analytics service.

#include <string>

#include "platform/AnalyticsParams.hpp"

namespace fb {

class IAnalyticEventSender {
public:
    virtual ~IAnalyticEventSender() = default;
    virtual void SendAnalyticEvent(const std::string& eventName, const AnalyticsParams& parameters) = 0;
};

} // namespace fb
