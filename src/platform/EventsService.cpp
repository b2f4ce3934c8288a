#include "platform/EventsService.hpp"

#include "engine/runtime/Engine.hpp"

namespace fb {

namespace {
// Each thread's own schedule, like the running engine whose clock it follows.
double& LastFlush() {
    thread_local double last = 0;
    return last;
}

// The service's own schedule: checked whenever something is reported, since it has no thread of its own.
void FlushWhenDue() {
    double now = Engine::Exists() ? Engine::Current().Time().RealTime : 0.0;
    if (now < LastFlush()) {
        LastFlush() = now; // a new engine started its clock again
    }
    if (now - LastFlush() >= EventsService::FlushPeriodSeconds) {
        LastFlush() = now;
        EventsService::Journal().Flush("schedule");
    }
}
} // namespace

AnalyticsJournal& EventsService::Journal() {
    static AnalyticsJournal journal("events");
    return journal;
}

void EventsService::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    Journal().Record(name, params, false);
    FlushWhenDue();
}

void EventsService::SendEventsBuffer() {
    LastFlush() = Engine::Exists() ? Engine::Current().Time().RealTime : 0.0;
    Journal().Flush();
}

void EventsService::ReportRevenue(double amount, const std::string& currency, const AnalyticsParams& params) {
    AnalyticsParams full;
    full.Add("amount", amount).Add("currency", currency);
    for (const auto& [key, value] : params.Entries()) {
        full.Add(key, value);
    }
    Journal().Record("revenue", full, false);
    FlushWhenDue();
}

} // namespace fb
