/*
 * Adds up real play time and records which minute marks it has reached. The routine started on the
 * first frame calls LogTime again and again; LogTime saves the new total first and then has the
 * marks checked, because they read that stored total. Session time and marks sit in the engine's
 * services, shared by all callers.
 */
#include "game/analytics/TimeEventHelper.hpp"

#include <algorithm>

#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

namespace {
// What this run has counted, held by the running engine.
struct SessionState {
    double Spent = 0;
    TimeSpendEvent Marks;
};
SessionState& Session() {
    return Services::Current().Get<SessionState>();
}
} // namespace

void TimeSpendEvent::ReportEvent() {
    // The stored list is read once per session; later reports trust the copy in memory.
    if (!_loaded) {
        _spentTimeData = SaveStore::LoadIntList(ListKey, {});
        _loaded = true;
    }
    float minutes = TimeEventHelper::AllTimeSpend() / 60.0f;
    bool changed = false;
    for (int mark : TimeStamps) {
        bool known = std::find(_spentTimeData.begin(), _spentTimeData.end(), mark) != _spentTimeData.end();
        // With 5.5 minutes and only mark 1 known, 5 is added and 10 has to wait. The known check
        // keeps a mark from being stored twice.
        if (minutes >= float(mark) && !known) {
            _spentTimeData.push_back(mark);
            changed = true;
        }
    }
    if (changed) {
        SaveStore::SaveIntList(ListKey, _spentTimeData);
    }
}

double TimeEventHelper::SessionTimeSpend() {
    return Session().Spent;
}

float TimeEventHelper::AllTimeSpend() {
    return SaveStore::LoadFloat(AllTimeKey, 1);
}

void TimeEventHelper::LogTime() {
    SessionState& session = Session();
    // Spent doubles as the clock reading of the last call: at 130 s with Spent at 70, 60 s are
    // added and Spent becomes 130.
    double elapsed = Time::RealTimeSinceStartup() - session.Spent;
    session.Spent += elapsed;
    SaveStore::SaveFloat(AllTimeKey, AllTimeSpend() + float(elapsed));
    session.Marks.ReportEvent();
}

void TimeEventHelper::OnFirstFrame() {
    if (!Object().Parent()) {
        GetWorld().KeepAcrossLoads(&Object());
    }
    StartRoutine(Track());
}

Routine TimeEventHelper::Track() {
    co_await NextFrame();
    co_await NextFrame();
    while (true) {
        LogTime();
        co_await WaitSeconds(LogPeriodSeconds);
    }
}

} // namespace fb
