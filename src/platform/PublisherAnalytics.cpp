/*
 * Journals each custom event, then decides on the calling thread whether the queue goes out: at
 * once if asked, otherwise when ten seconds have passed since this thread's last flush.
 */
#include "platform/PublisherAnalytics.hpp"

#include "engine/runtime/Engine.hpp"

namespace fb {

namespace {
// Each thread's own schedule, like the running engine whose clock it follows.
double& LastFlush() {
    thread_local double last = 0;
    return last;
}
double RealNow() {
    return Engine::Exists() ? Engine::Current().Time().RealTime : 0.0;
}
} // namespace

AnalyticsJournal& PublisherAnalytics::Journal() {
    static AnalyticsJournal journal("publisher");
    return journal;
}

void PublisherAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params, bool sendNow) {
    Journal().Record(name, params, sendNow);
    double now = RealNow();
    // The clock went back, as with a new engine; without this the next scheduled flush would wait
    // until the old time was passed again.
    if (now < LastFlush()) {
        LastFlush() = now;
    }
    if (sendNow) {
        Flush();
    } else if (now - LastFlush() >= FlushPeriodSeconds) {
        LastFlush() = now;
        Journal().Flush("schedule");
    }
}

void PublisherAnalytics::Flush() {
    LastFlush() = RealNow();
    Journal().Flush();
}

} // namespace fb
