#pragma once
// Base of the counter events: each checks its stored counter and sends a named event with a single
// "count" parameter to the counter senders (publisher, ad-impression service, debug log) when due.

#include <string>

#include "platform/AnalyticsParams.hpp"

namespace fb {

class EventSender {
public:
    virtual ~EventSender() = default;
    // Checks the counter and sends what is due.
    virtual void ReportEvent() = 0;

    // "{0}" in the name replaced by the number, written in decimal digits.
    static std::string WithNumber(const std::string& eventName, int number);

protected:
    // Sends {"count": param} under eventName to every counter sender, in order.
    void SendEvent(const std::string& eventName, int param);
    void SendEvent(const std::string& eventName, const AnalyticsParams& table);
};

} // namespace fb
