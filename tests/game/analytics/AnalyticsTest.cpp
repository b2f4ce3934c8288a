/*
 * Checks what the analytics routes produce: log text from the debug sender, lines in the
 * publisher's file and lines in the events service's file. The tests call a sender or
 * AnalyticEventDispatcher, then read the result from the captured log or, through Lines and
 * Params, from a temporary directory. Counter events wait in a queue until they are flushed, so
 * their test flushes before reading, while level events are read back without any flush.
 */
#include <gtest/gtest.h>

#include "support/AnalyticsLines.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/analytics/AnalyticEventDispatcher.hpp"
#include "game/analytics/DebugEventSender.hpp"
#include "game/analytics/FirebaseEventSender.hpp"
#include "game/analytics/OrvellEventSender.hpp"
#include "platform/EventsService.hpp"
#include "platform/PublisherAnalytics.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    std::vector<nlohmann::json> Lines(const std::string& service) const {
        return test::AnalyticsLines(dir.Path(), service);
    }
    // "name=type:value" for every parameter, in order.
    static std::vector<std::string> Params(const nlohmann::json& event) {
        std::vector<std::string> out;
        for (const auto& p : event["params"]) {
            // A value that is not a string is written as JSON text, so entries read like
            // time=int:13 or level_random=bool:true.
            std::string value = p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
            out.push_back(p["name"].get<std::string>() + "=" + p["type"].get<std::string>() + ":" + value);
        }
        return out;
    }
    // Declared before engine, which is built with this path and has to be destroyed first.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
};

TEST_F(AnalyticsTest, DebugSenderLogsOneLinePerParameterInTableOrder) {
    AnalyticsParams p;
    // The names are not in alphabetical order, so any sorting would show up: b has to stay ahead
    // of a. An empty string must still give a line of its own.
    p.Add("b", 2).Add("a", std::string("text")).Add("flag", false).Add("empty", std::string());
    LogCapture log;
    DebugEventSender().SendAnalyticEvent("RR3", p);
    std::vector<std::string> lines;
    for (const auto& [level, text] : log.Lines()) {
        lines.push_back(text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"b : 2", "a : text", "flag : false", "empty : "}));
    // An empty table gives no lines, and neither does the Firebase sender even with a filled one.
    LogCapture quiet;
    DebugEventSender().SendAnalyticEvent("RR3", {});
    FirebaseEventSender().SendAnalyticEvent("RR3", p);
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST_F(AnalyticsTest, CounterEventsGoToPublisherQueuedAndToTheLogButNotToTheEventsService) {
    const auto& senders = AnalyticEventDispatcher::CounterSenders();
    ASSERT_EQ(senders.size(), 3u);
    EXPECT_NE(dynamic_cast<OrvellEventSender*>(senders[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<FirebaseEventSender*>(senders[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<DebugEventSender*>(senders[2].get()), nullptr);

    AnalyticsParams p;
    p.Add("day", 3);
    LogCapture log;
    AnalyticEventDispatcher::SendToCounterSenders("Day_row3", p);
    EXPECT_TRUE(log.Contains("day : 3"));
    EXPECT_EQ(PublisherAnalytics::Journal().PendingCount(), 1u) << "queued, not sent at once";
    EXPECT_EQ(EventsService::Journal().PendingCount(), 0u);
    // Both journals are sent, so an empty events file below means that nothing went there, not
    // that something is still waiting.
    PublisherAnalytics::Flush();
    EventsService::SendEventsBuffer();
    auto publisher = Lines("publisher");
    ASSERT_EQ(publisher.size(), 1u);
    EXPECT_EQ(publisher[0]["event"], "Day_row3");
    EXPECT_EQ(publisher[0]["delivery"], "queued");
    EXPECT_TRUE(Lines("events").empty());
}

TEST_F(AnalyticsTest, LevelEventsCarryTheirParametersAndGoOutAtOnce) {
    // Seeded with 6 so that the start makes it 7; the two finishes then report that same 7 without
    // raising it.
    Settings::SetInt(AnalyticEventDispatcher::StartCountKey, 6);
    AnalyticEventDispatcher::LevelStartEvent(4);
    EXPECT_EQ(Settings::GetInt(AnalyticEventDispatcher::StartCountKey), 7);
    // Puts the scene load 12.6 seconds back, which the finish events report rounded to 13.
    engine.Time().SceneLoadTime = engine.Time().GameTime - 12.6;
    AnalyticEventDispatcher::LevelFinishEvent(4, 100, true);
    AnalyticEventDispatcher::LevelFinishEvent(4, 0, false);
    EXPECT_EQ(Settings::GetInt(AnalyticEventDispatcher::StartCountKey), 7) << "a finish does not count";

    // No explicit flush: both level events are on disk already.
    auto events = Lines("events");
    ASSERT_EQ(events.size(), 3u);
    const std::vector<std::string> common = {"level_number=int:4",       "level_name=string:level_4",
                                             "level_count=int:7",        "level_diff=string:normal",
                                             "level_loop=int:1",         "level_random=bool:true",
                                             "level_type=string:normal", "game_mode=string:endless"};
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(Params(events[0]), common);
    std::vector<std::string> win = common;
    win.insert(win.end(), {"result=string:win", "time=int:13", "progress=int:100", "continue=int:0"});
    std::vector<std::string> lose = common;
    lose.insert(lose.end(), {"result=string:lose", "time=int:13", "progress=int:0", "continue=int:0"});
    EXPECT_EQ(events[1]["event"], "level_finish");
    EXPECT_EQ(Params(events[1]), win);
    EXPECT_EQ(Params(events[2]), lose);
    for (const auto& e : events) {
        EXPECT_EQ(e["flush"], "send_now");
    }
}

TEST_F(AnalyticsTest, FinishTimeRoundsHalvesToTheEvenSecond) {
    struct Case {
        double Seconds;
        int Reported;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, where rounding halves up
    // would give 3 and 4. 2.51 is past the half and goes to 3.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {0.49, 0}, {2.51, 3}, {0, 0}};
    for (const Case& c : cases) {
        engine.Time().SceneLoadTime = engine.Time().GameTime - c.Seconds;
        AnalyticEventDispatcher::LevelFinishEvent(0, 0, false);
    }
    auto events = Lines("events");
    ASSERT_EQ(events.size(), std::size(cases));
    // Each case sent one event, in order, so index i pairs an event with its case.
    for (std::size_t i = 0; i < events.size(); ++i) {
        for (const auto& p : events[i]["params"]) {
            if (p["name"] == "time") {
                EXPECT_EQ(p["value"], cases[i].Reported) << cases[i].Seconds << " s";
            }
        }
    }
}

TEST_F(AnalyticsTest, FirstStageEverCountsOneOnLevelZero) {
    // The data directory is new and holds no start count, so the count begins at zero and this
    // call raises it to 1.
    AnalyticEventDispatcher::LevelStartEvent(0);
    auto events = Lines("events");
    ASSERT_EQ(events.size(), 1u);
    auto params = Params(events[0]);
    EXPECT_EQ(params[0], "level_number=int:0");
    EXPECT_EQ(params[1], "level_name=string:level_0");
    EXPECT_EQ(params[2], "level_count=int:1");
}

} // namespace
} // namespace fb
