/*
 * Checks the counters behind retention analytics: days played, ads watched and minutes spent. A
 * test puts counters and dates into the save store, freezes the clock or runs the engine, triggers
 * a report, and compares the events sent and the values stored. The fixture reads the publisher
 * log in increments, so pending events must be drained before the step under test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsLines.hpp"

#include "engine/core/DateTime.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/analytics/AdCounterEvents.hpp"
#include "game/analytics/DayEventHelper.hpp"
#include "game/analytics/DayEvents.hpp"
#include "game/analytics/TimeEventHelper.hpp"
#include "platform/PublisherAnalytics.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The text must be a valid date: the parse result is dereferenced without a check.
DateTime At(const char* iso) {
    return *DateTime::Parse(iso);
}

class RetentionTest : public ::testing::Test {
protected:
    // The frozen clock is static state that outlives the fixture, so it is released here or the
    // next test would start with time standing still.
    void TearDown() override { Clock::UseSystem(); }
    // "name:count" of every counter event sent since the last call.
    std::vector<std::string> Sent() {
        // Flushed first so that events still held in memory are in the file when it is read.
        PublisherAnalytics::Flush();
        std::vector<std::string> out;
        auto lines = test::AnalyticsLines(dir.Path(), "publisher");
        for (std::size_t i = _seen; i < lines.size(); ++i) {
            std::string count;
            for (const auto& p : lines[i]["params"]) {
                if (p["name"] == "count") {
                    // dump gives the JSON text, so the number 2 becomes 2 without quotes. An event
                    // without a count parameter ends up as its name and a bare colon.
                    count = p["value"].dump();
                }
            }
            out.push_back(lines[i]["event"].get<std::string>() + ":" + count);
        }
        // The log grows through the whole test, so the position is remembered and the next call
        // starts after the lines already returned.
        _seen = lines.size();
        return out;
    }
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};

private:
    std::size_t _seen = 0;
};

TEST_F(RetentionTest, DayReportAcrossDaysMonthsYearsAndAClockThatWentBack) {
    struct Case {
        const char* Name;
        // An empty value means the key is not saved at all, which is how a first start looks to
        // the helper.
        std::optional<const char*> Install, Last;
        int Row, Spent;
        const char* Now;
        std::vector<std::string> Events;
        int RowAfter, SpentAfter;
    };
    // RR events follow the time since install, the others the calendar day. From 20:00 on the 9th
    // to 10:00 on the 10th is 14 hours, so there is no RR1, yet the day has changed and the row
    // goes from 0 to 1. With the install at 08:00 it is 26 hours and RR1 is sent too. A gap of two
    // days sets the row back to 0, while the days spent still rise from 2 to 3.
    const Case cases[] = {
        {"first start", {}, {}, 0, 1, "2026-03-10T10:00", {}, 0, 1},
        {"next day, under 24 h since install",
         "2026-03-09T20:00",
         "2026-03-09",
         0,
         1,
         "2026-03-10T10:00",
         {"Day_spend2:2", "Day_row1:1"},
         1,
         2},
        {"next day, a day since install",
         "2026-03-09T08:00",
         "2026-03-09",
         0,
         1,
         "2026-03-10T10:00",
         {"RR1:1", "Day_spend2:2", "Day_row1:1"},
         1,
         2},
        {"two days later",
         "2026-03-01T08:00",
         "2026-03-08",
         3,
         2,
         "2026-03-10T10:00",
         {"Day_spend3:3"},
         0,
         3},
        {"a month later, same day of the month",
         "2026-02-01T08:00",
         "2026-02-10",
         2,
         4,
         "2026-03-10T10:00",
         {},
         2,
         4},
        {"across a month end",
         "2026-01-20T08:00",
         "2026-01-31",
         1,
         4,
         "2026-02-01T09:00",
         {"Day_spend5:5", "Day_row2:2"},
         2,
         5},
        {"across a year end",
         "2026-12-01T08:00",
         "2026-12-31",
         4,
         5,
         "2027-01-01T09:00",
         {"Day_row5:5"},
         5,
         6},
        {"eleventh day in a row",
         "2026-03-01T08:00",
         "2026-03-10",
         10,
         11,
         "2026-03-11T09:00",
         {"RR10:10"},
         11,
         12},
        {"clock moved back a day",
         "2026-03-01T08:00",
         "2026-03-10",
         2,
         9,
         "2026-03-09T09:00",
         {"Day_spend10:10", "Day_row3:3"},
         3,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the keys of the previous case; without this the first-start condition could not
        // be set up after another case.
        SaveStore::DeleteFile();
        // The result is dropped on purpose: the call moves the read position past events of
        // earlier cases.
        Sent();
        if (c.Install) {
            SaveStore::SaveDateTime(DayEventHelper::InstallKey, At(*c.Install));
        }
        if (c.Last) {
            SaveStore::SaveDateTime(DayEventHelper::LastStartupKey, At(*c.Last));
        }
        SaveStore::SaveInt(DayRowEvent::RowKey, c.Row);
        SaveStore::SaveInt(DaySpendEvent::CountKey, c.Spent);
        Clock::Freeze(At(c.Now));
        DayEventHelper helper;
        helper.LogTime();
        // The vectors are compared in order, so the sequence in which the events are sent is part
        // of the expectation.
        EXPECT_EQ(Sent(), c.Events);
        EXPECT_TRUE(helper.DayReportDone);
        EXPECT_EQ(DayRowEvent::DaysInRow(), c.RowAfter);
        EXPECT_EQ(DaySpendEvent::Count(), c.SpentAfter);
        EXPECT_EQ(DayEventHelper::LastStartupDay(), At(c.Now).Date());
        if (!c.Install) {
            EXPECT_EQ(SaveStore::LoadDateTime(DayEventHelper::InstallKey, {}), At(c.Now));
        }
    }
}

// Each report first raises the saved count by one, so a Before of 1 is reported as 2. The general
// event goes out for every count in the table, the numbered ones just at milestones: 2 sends RV2,
// while 3, 21 and 22 send nothing extra. On the day of install a d0 variant joins the milestone.
TEST_F(RetentionTest, WatchedAdCountersSendTheirMilestones) {
    struct Case {
        bool Rewarded;
        int Before;
        bool InstallDay;
        std::vector<std::string> Events;
    };
    const Case cases[] = {
        {true, 1, true, {"Rewarded_Video:2", "RV2:2", "RV2d0:2"}},
        {true, 1, false, {"Rewarded_Video:2", "RV2:2"}},
        {true, 2, true, {"Rewarded_Video:3"}},
        {true, 20, true, {"Rewarded_Video:21"}},
        {true, 21, true, {"Rewarded_Video:22"}},
        {false, 4, false, {"Interstitial_Video:5", "IT5:5"}},
        {false, 9, true, {"Interstitial_Video:10", "IT10d0:10", "IT10:10"}},
        {false, 9, false, {"Interstitial_Video:10", "IT10:10"}},
        {false, 54, true, {"Interstitial_Video:55"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Rewarded ? "rewarded " : "interstitial ") + std::to_string(c.Before + 1));
        Clock::Freeze(At("2026-03-10T10:00"));
        // With the clock at 10:00 on the 10th, the two dates put the install two hours ago on the
        // same day or two days back.
        SaveStore::SaveDateTime(DayEventHelper::InstallKey,
                                At(c.InstallDay ? "2026-03-10T08:00" : "2026-03-08T08:00"));
        Sent();
        if (c.Rewarded) {
            SaveStore::SaveInt(RewardedEvent::CountKey, c.Before);
            // The counter is created after the count is saved and is new for each case, because an
            // instance keeps its count once it has it.
            RewardedEvent().ReportEvent();
        } else {
            SaveStore::SaveInt(InterstitialEvent::CountKey, c.Before);
            InterstitialEvent().ReportEvent();
        }
        EXPECT_EQ(Sent(), c.Events);
    }
}

TEST_F(RetentionTest, AdCounterKeepsItsCachedCountAfterTheSaveIsDeleted) {
    RewardedEvent counter;
    counter.ReportEvent();
    counter.ReportEvent();
    SaveStore::DeleteFile();
    // A count read again from the deleted save would start over and store 1. The expected 3 shows
    // that the instance goes on from its own 2 and writes the result back.
    counter.ReportEvent();
    EXPECT_EQ(SaveStore::LoadInt(RewardedEvent::CountKey, 0), 3);
}

// The total starts at 1 s, so 90 s of play give 91. That is past one minute, and 1 is marked.
// Another 240 s bring it to about 331 s, five and a half minutes, which adds 5; minutes 2 to 4 are
// passed without a mark.
TEST_F(RetentionTest, PlayTimeAddsRealTimeOnceAndMarksTheMinutesReached) {
    engine.RunSeconds(90);
    TimeEventHelper::LogTime();
    EXPECT_NEAR(TimeEventHelper::SessionTimeSpend(), 90, 0.05);
    EXPECT_NEAR(TimeEventHelper::AllTimeSpend(), 91, 0.05) << "the total starts at 1 s";
    TimeEventHelper::LogTime();
    EXPECT_NEAR(TimeEventHelper::AllTimeSpend(), 91, 0.05) << "time already counted is not added again";
    EXPECT_EQ(SaveStore::LoadIntList(TimeSpendEvent::ListKey, {}), (std::vector<int>{1}));
    engine.RunSeconds(240);
    TimeEventHelper::LogTime();
    EXPECT_EQ(SaveStore::LoadIntList(TimeSpendEvent::ListKey, {}), (std::vector<int>{1, 5}));
}

} // namespace
} // namespace fb
