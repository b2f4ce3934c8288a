#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

class Host : public Component {
public:
    std::vector<std::string> Log;
    int Counter = 0;

    Routine WaitGame(double s) {
        co_await WaitSeconds(s);
        Log.push_back("game@" + std::to_string(Time::FrameCount()));
    }
    Routine WaitReal(double s) {
        co_await WaitRealSeconds(s);
        Log.push_back("real@" + std::to_string(Time::FrameCount()));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Log.push_back("frame@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine Step() {
        co_await NextPhysicsStep();
        Log.push_back("step");
    }
    Routine End() {
        co_await EndOfFrame();
        Log.push_back("end");
    }
    Routine Until() {
        co_await WaitUntil([this] { return Counter >= 3; });
        Log.push_back("until");
    }
    Routine While() {
        co_await WaitWhile([this] { return Counter < 2; });
        Log.push_back("while");
    }
    Routine Inner() {
        Log.push_back("inner-start");
        co_await NextFrame();
        Log.push_back("inner-end");
    }
    Routine Outer() {
        Log.push_back("outer-start");
        co_await Inner();
        Log.push_back("outer-end");
    }
    Routine Forever() {
        while (true) {
            ++Counter;
            co_await NextFrame();
        }
    }
    // Holds the shared value as a routine local, waits on a predicate that reads it by reference, then
    // on a named predicate that owns a copy.
    Routine WaitOnShared(std::shared_ptr<int> value) {
        // The reference stays valid for the whole wait because value is a parameter and lives in
        // the coroutine's frame; it adds no owner to the count.
        co_await WaitUntil([&value] { return *value >= 1; });
        // An owning lambda needs a name first, since one written directly inside co_await is
        // refused at compile time. The named lambda and the copy the wait takes each hold the
        // value, which makes three owners with the parameter.
        auto named = [value] { return *value >= 2; };
        co_await WaitUntil(named);
        Log.push_back("shared-done");
    }
    Routine StopsItself() {
        Log.push_back("a");
        // Called from the very routine it stops: the body runs on to its next co_await and is not
        // resumed from there.
        StopAllRoutines();
        co_await NextFrame();
        Log.push_back("never");
    }

protected:
    void OnAfterFrame() override { Log.push_back("after"); }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.Seed = 1}};
    // Members are initialised in the order they are declared, so engine has to stay above host,
    // whose initialiser uses it.
    Host* host = engine.GetWorld().CreateObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    Time::SetTimeScale(0.5f);
    host->StartRoutine(host->WaitGame(0.1));
    host->StartRoutine(host->WaitReal(0.1));
    engine.RunFrames(20);
    // 0.1 s of real time is frame 6 (6/60); 0.1 s of game time at half speed is frame 12.
    std::vector<std::string> waits;
    for (auto& s : host->Log) {
        if (s != "after")
            waits.push_back(s);
    }
    EXPECT_EQ(waits, (std::vector<std::string>{"real@6", "game@12"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    host->StartRoutine(host->Frames(3));
    // Five frames for three waits: the two left over show that the finished routine logs nothing
    // more.
    engine.RunFrames(5);
    std::vector<std::string> frames;
    for (auto& s : host->Log) {
        if (s != "after")
            frames.push_back(s);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"frame@1", "frame@2", "frame@3"}));
}

TEST_F(RoutineTest, PhysicsStepAndEndOfFrameWaits) {
    host->StartRoutine(host->End());
    host->StartRoutine(host->Step());
    engine.Frame(0.01); // no physics step in this frame
    EXPECT_EQ(host->Log, (std::vector<std::string>{"after", "end"}));
    host->Log.clear();
    // By now 0.03 s have passed in all, enough for a physics step. End has already finished, so no
    // second "end" follows.
    engine.Frame(0.02);
    EXPECT_EQ(host->Log, (std::vector<std::string>{"step", "after"}));
}

TEST_F(RoutineTest, ConditionsAreCheckedOncePerFrame) {
    host->StartRoutine(host->Until());
    host->StartRoutine(host->While());
    for (int i = 0; i < 4; ++i) {
        // The counter goes up before the frame runs, so frame 2 sees 2 and ends the WaitWhile, and
        // frame 3 sees 3 and ends the WaitUntil. A fourth frame would show a second entry if a
        // finished wait fired again.
        ++host->Counter;
        engine.Frame(0.01);
    }
    std::vector<std::string> seen;
    for (auto& s : host->Log) {
        if (s != "after")
            seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"while", "until"}));
}

// Each owner of the shared value lets go of it exactly once, whether the routine gets past its waits or
// is stopped at one of them (a predicate owning a copy that was released twice shows here as a wrong
// count, and as a use after free under the address sanitizer).
TEST_F(RoutineTest, WaitPredicatesReleaseWhatTheyHoldOnce) {
    // stopAt names the wait the routine is stopped at: 1 for the first, 2 for the second, while 0
    // lets it run to its end.
    for (int stopAt : {0, 1, 2}) {
        Engine e{EngineOptions{.Seed = 1}};
        Host* h = e.GetWorld().CreateObject("h")->AddComponent<Host>();
        auto value = std::make_shared<int>(0);
        std::weak_ptr<int> watch = value;
        RoutineHandle r = h->StartRoutine(h->WaitOnShared(value));
        value.reset();
        EXPECT_EQ(watch.use_count(), 1) << stopAt; // the routine's parameter
        if (stopAt == 1) {
            h->StopRoutine(r);
        } else {
            *watch.lock() = 1;
            // The pointer that lock() returned above was a temporary, gone by the end of its
            // statement, so it does not add to the count checked below.
            e.RunFrames(2);
            EXPECT_EQ(watch.use_count(), 3) << stopAt; // parameter, named predicate, the wait's copy
            if (stopAt == 2) {
                h->StopRoutine(r);
            } else {
                *watch.lock() = 2;
            }
        }
        e.RunFrames(2);
        EXPECT_TRUE(watch.expired()) << stopAt;
        EXPECT_EQ(std::count(h->Log.begin(), h->Log.end(), "shared-done"), stopAt == 0 ? 1 : 0) << stopAt;
    }
}

TEST_F(RoutineTest, NestedRoutineResumesItsParent) {
    host->StartRoutine(host->Outer());
    // No frame has run yet: StartRoutine itself carried both bodies as far as Inner's wait.
    EXPECT_EQ(host->Log, (std::vector<std::string>{"outer-start", "inner-start"}));
    engine.Frame(0.01);
    EXPECT_EQ(host->Log,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end", "after"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StoppingRules) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Host&, RoutineHandle)> stop;
    };
    std::vector<Case> cases = {
        {"by handle", [](Engine&, Host& h, RoutineHandle r) { h.StopRoutine(r); }},
        {"all of the component", [](Engine&, Host& h, RoutineHandle) { h.StopAllRoutines(); }},
        {"object deactivated", [](Engine&, Host& h, RoutineHandle) { h.Object().SetActive(false); }},
        {"component disabled", [](Engine&, Host& h, RoutineHandle) { h.SetEnabled(false); }},
        {"object destroyed", [](Engine& e, Host& h, RoutineHandle) { e.GetWorld().Destroy(&h.Object()); }},
    };
    for (auto& c : cases) {
        Engine e{EngineOptions{.Seed = 1}};
        Host* h = e.GetWorld().CreateObject("h")->AddComponent<Host>();
        RoutineHandle r = h->StartRoutine(h->Forever());
        e.RunFrames(2);
        int before = h->Counter;
        c.stop(e, *h, r);
        e.Frame(0.01);
        // Once the object is destroyed h must not be read, so that case skips this block and is
        // judged by the world's routine count alone.
        if (SceneObject* still = e.GetWorld().FindObject("h", true)) {
            e.RunFrames(3);
            EXPECT_EQ(h->Counter, before) << c.what;
            EXPECT_EQ(h->RunningRoutineCount(), 0) << c.what;
            // Reactivating does not bring the routine back.
            still->SetActive(true);
            h->SetEnabled(true);
            e.RunFrames(2);
            EXPECT_EQ(h->Counter, before) << c.what;
        }
        EXPECT_EQ(e.GetWorld().LiveRoutineCount(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndInactiveComponentsStartNothing) {
    host->StartRoutine(host->StopsItself());
    engine.RunFrames(2);
    EXPECT_EQ(host->Log.front(), "a");
    EXPECT_EQ(std::count(host->Log.begin(), host->Log.end(), "never"), 0);
    host->Object().SetActive(false);
    EXPECT_FALSE(host->StartRoutine(host->Forever()));
}

TEST_F(RoutineTest, ScheduledCallsRunOnceAndCancelByName) {
    int a = 0, b = 0;
    host->ScheduleCall("A", 0.05, [&] { ++a; });
    host->ScheduleCall("B", 0.05, [&] { ++b; });
    EXPECT_TRUE(host->IsCallScheduled("A"));
    host->CancelCall("B");
    // Two frames are 2/60 s, about 0.033 s and short of the 0.05 s delay. The ten after them go
    // well past it, so a call that repeated would push the count above 1.
    engine.RunFrames(2);
    EXPECT_EQ(a, 0);
    engine.RunFrames(10);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(host->IsCallScheduled("A"));
    // A destroyed component's calls never run.
    host->ScheduleCall("A", 0.05, [&] { ++a; });
    engine.GetWorld().Destroy(host);
    engine.RunFrames(5);
    EXPECT_EQ(a, 1);
}

// Calls that come due in one frame run in the order they were scheduled, not of their due times; one
// can cancel a later one, and cancelling by name leaves other owners' calls of that name alone.
TEST_F(RoutineTest, DueCallsRunInSchedulingOrderAndCancelOnlyTheirOwners) {
    auto* other = engine.GetWorld().CreateObject("other")->AddComponent<Host>();
    std::vector<std::string> ran;
    host->ScheduleCall("late", 0.003, [&] { ran.push_back("late"); });
    host->ScheduleCall("early", 0.001, [&] {
        ran.push_back("early");
        host->CancelCall("victim");
    });
    host->ScheduleCall("victim", 0.002, [&] { ran.push_back("victim"); });
    other->ScheduleCall("victim", 0.002, [&] { ran.push_back("other victim"); });
    other->ScheduleCall("x", 0.002, [&] { ran.push_back("x"); });
    other->CancelCall("x");
    engine.RunFrames(1); // all of them come due in the first frame
    EXPECT_EQ(ran, (std::vector<std::string>{"late", "early", "other victim"}));
    // Many calls scheduled and cancelled leave nothing behind that runs.
    for (int i = 0; i < 5000; ++i) {
        host->ScheduleCall("again", 0.01 * (i % 7), [&] { ran.push_back("again"); });
        host->CancelCall("again");
    }
    engine.RunFrames(30);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_FALSE(host->IsCallScheduled({}));
}

} // namespace
} // namespace fb
