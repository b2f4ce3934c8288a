#pragma once
// Play time: the session's and the all-time total, logged two frames after start and then every
// minute of game time. Lives on the process-wide object for the whole run.

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/analytics/EventSender.hpp"

namespace fb {

// Marks the play-time minutes reached so far in "SPENDED_TIME_LIST". No event name exists for them,
// so it sends nothing.
class TimeSpendEvent : public EventSender {
public:
    static constexpr const char* ListKey = "SPENDED_TIME_LIST";
    static constexpr std::array<int, 5> TimeStamps = {1, 5, 10, 20, 40};
    void ReportEvent() override;

private:
    bool _loaded = false;
    std::vector<int> _spentTimeData;
};

class TimeEventHelper : public Component {
public:
    static constexpr const char* AllTimeKey = "ALL_TIME_SPEND";
    static constexpr double LogPeriodSeconds = 60;

    // Real seconds of this run already added to the total.
    static double SessionTimeSpend();
    // The stored total play time in seconds (1 while absent).
    static float AllTimeSpend();
    // Adds the real time since the last call to the total and updates the marks.
    static void LogTime();

protected:
    void OnFirstFrame() override;

private:
    Routine Track();
};

} // namespace fb
