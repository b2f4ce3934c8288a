#include "game/analytics/TimeEventHelper.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

namespace {
// What this run has counted; an engine that stops (the end of the run, or of a test) takes it along.
struct SessionState {
    double Spent = 0;
    TimeSpendEvent Marks;
};
SessionState& Session() {
    static SessionState state;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::Stopping().Subscribe([] { state = SessionState{}; });
    }
    return state;
}
} // namespace

void TimeSpendEvent::ReportEvent() {
    if (!_loaded) {
        _spendedTimeData = SaveStore::LoadIntList(ListKey, {});
        _loaded = true;
    }
    float minutes = TimeEventHelper::AllTimeSpend() / 60.0f;
    bool changed = false;
    for (int mark : TimeStamps) {
        bool known =
            std::find(_spendedTimeData.begin(), _spendedTimeData.end(), mark) != _spendedTimeData.end();
        if (minutes >= float(mark) && !known) {
            _spendedTimeData.push_back(mark);
            changed = true;
        }
    }
    if (changed) {
        SaveStore::SaveIntList(ListKey, _spendedTimeData);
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
