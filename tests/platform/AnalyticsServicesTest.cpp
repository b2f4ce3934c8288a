/*
 * Checks the analytics services by the JSON lines they leave in a temporary data directory. Events
 * wait in a queue until an explicit send, an urgent event, a due schedule or the end of the
 * journal or engine writes them, and the tests read the cause back from the line's flush field.
 * The later tests use a journal directly, to cover a failing disk, the end of the run and the
 * rotation of full files.
 */
#include <gtest/gtest.h>

#include "support/AnalyticsLines.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "platform/AdImpressionService.hpp"
#include "platform/AnalyticsJournal.hpp"
#include "platform/EventsService.hpp"
#include "platform/PublisherAnalytics.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class AnalyticsServicesTest : public ::testing::Test {
protected:
    std::vector<nlohmann::json> Lines(const std::string& service) const {
        return test::AnalyticsLines(dir.Path(), service);
    }
    // Declared before the engine because members are destroyed in reverse order: the folder must
    // still exist while the engine shuts down.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
};

TEST_F(AnalyticsServicesTest, OneJsonLinePerEventWithTypedParametersInOrder) {
    AnalyticsParams p;
    // The names are deliberately out of alphabetical order, so parameters passed through a sorted
    // map would fail the order check below.
    p.Add("z_int", 3).Add("a_float", 0.5f).Add("m_text", std::string("x")).Add("b_bool", true);
    EventsService::ReportEvent("first", p);
    EventsService::ReportEvent("second");
    EventsService::SendEventsBuffer();
    auto lines = Lines("events");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "events");
    EXPECT_EQ(lines[0]["event"], "first");
    const auto& params = lines[0]["params"];
    ASSERT_EQ(params.size(), 4u);
    const char* names[] = {"z_int", "a_float", "m_text", "b_bool"};
    const char* types[] = {"int", "float", "string", "bool"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(params[i]["name"], names[i]);
        EXPECT_EQ(params[i]["type"], types[i]);
    }
    EXPECT_EQ(params[0]["value"], 3);
    // 0.5 has an exact binary form, so it survives the way from float to text and back and can be
    // compared for equality.
    EXPECT_EQ(params[1]["value"], 0.5);
    EXPECT_EQ(params[2]["value"], "x");
    EXPECT_EQ(params[3]["value"], true);
    EXPECT_EQ(lines[1]["event"], "second");
    EXPECT_TRUE(lines[1]["params"].empty());
}

TEST_F(AnalyticsServicesTest, QueuedEventsWaitForSendNowOrTheTenSecondSchedule) {
    EventsService::ReportEvent("queued");
    PublisherAnalytics::CustomEvent("custom", {}, false);
    EXPECT_TRUE(Lines("events").empty());
    EXPECT_TRUE(Lines("publisher").empty());
    // A publisher event marked for sending at once takes the queue with it.
    PublisherAnalytics::CustomEvent("urgent", {}, true);
    auto publisher = Lines("publisher");
    // The older event comes first and keeps its own "queued" delivery, although the urgent one
    // caused the write.
    ASSERT_EQ(publisher.size(), 2u);
    EXPECT_EQ(publisher[0]["delivery"], "queued");
    EXPECT_EQ(publisher[1]["delivery"], "sent");
    EXPECT_EQ(publisher[1]["flush"], "send_now");

    // Less than 10 s later nothing is due yet; after 10 s the next report sends the queue.
    EventsService::SendEventsBuffer();
    engine.RunSeconds(5);
    EventsService::ReportEvent("early");
    // Just "queued" is on disk; "early" came 5 s after the last send and waits.
    EXPECT_EQ(Lines("events").size(), 1u);
    // 5 + 5.1 puts the next report 10.1 s after the last send, just past the ten seconds.
    engine.RunSeconds(5.1);
    EventsService::ReportEvent("due");
    auto events = Lines("events");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1]["event"], "early");
    EXPECT_EQ(events[2]["flush"], "schedule");
}

TEST_F(AnalyticsServicesTest, ExitWritesWhatIsStillQueued) {
    {
        // The inner scope ends the journal while the engine still runs, so the write checked here
        // comes from the journal's destructor.
        AnalyticsJournal journal("exit_check");
        journal.Record("left", {}, false);
        EXPECT_TRUE(Lines("exit_check").empty());
    }
    auto lines = Lines("exit_check");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "left");
    EXPECT_EQ(lines[0]["flush"], "exit");
}

TEST_F(AnalyticsServicesTest, AFailingDiskIsReportedOnceAndItsRecoveryWithTheCount) {
    // A file where the folder should be fails every write, as a read-only folder does.
    test::WriteBytes(dir / "analytics", "in the way");
    AnalyticsJournal journal("blocked");
    LogCapture log;
    // Five rounds make five failed attempts but a single log message, and the five events stay
    // pending instead of being lost.
    for (int i = 0; i < 5; ++i) {
        journal.Record("e" + std::to_string(i), {}, true);
        journal.Flush();
    }
    EXPECT_EQ(log.Count("Analytics file cannot be written"), 1);
    EXPECT_EQ(journal.PendingCount(), 5u);
    std::filesystem::remove(dir / "analytics");
    // With the obstacle gone, one flush writes the whole backlog in order, which is why the last
    // line is "e4".
    journal.Flush();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "again after 5 failed attempts"));
    auto lines = Lines("blocked");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4]["event"], "e4");
}

TEST(AnalyticsJournalTest, NothingIsWrittenOnceTheEngineHasStopped) {
    test::TempDir dir;
    // Made before the engine and held by pointer, so that it outlives the engine and the test
    // picks the moment of its destruction.
    auto journal = std::make_unique<AnalyticsJournal>("late");
    {
        Engine engine{{.DataDir = dir.Path(), .Seed = 1}};
        journal->Record("queued", {}, false);
    }
    // The run has given up its data directory by now; another game may be using it.
    journal->Record("after", {}, false);
    // The destructor must not write "after" either: the one line found is the event that was
    // flushed when the engine stopped.
    journal.reset();
    auto lines = test::AnalyticsLines(dir.Path(), "late");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "queued");
    EXPECT_EQ(lines[0]["flush"], "exit");
}

TEST_F(AnalyticsServicesTest, FilesAreCappedAndRotatedWithoutBeingReadBack) {
    AnalyticsJournal journal("busy");
    AnalyticsParams p;
    // 8000 events of 500 characters are at least 4,000,000 bytes, enough to fill the current file
    // and push older ones to ".1" and ".2".
    p.Add("text", std::string(500, 'y'));
    for (int i = 0; i < 8000; ++i) {
        journal.Record("e", p, true);
        // Flushing by the hundred hands over more than 50,000 bytes at a time, so the size cap has
        // to hold for large batches too.
        if (i % 100 == 99) {
            journal.Flush();
        }
    }
    journal.Flush();
    const auto file = journal.File();
    for (const char* suffix : {"", ".1", ".2"}) {
        auto f = file;
        f += suffix;
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        EXPECT_LE(std::filesystem::file_size(f), AnalyticsJournal::MaxFileBytes) << f;
    }
    auto oldest = file;
    oldest += ".3";
    // Rotation keeps two older files beside the current one; a ".3" would mean that the disk use
    // grows without limit.
    EXPECT_FALSE(std::filesystem::exists(oldest));
    EXPECT_EQ(Lines("busy").back()["event"], "e");
}

TEST_F(AnalyticsServicesTest, AdImpressionsAreSentAtOnce) {
    AnalyticsParams p;
    p.Add("value", 0.25f);
    AdImpressionService::LogAdImpression(p);
    auto lines = Lines("ad_impressions");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], AdImpressionService::EventName);
    EXPECT_EQ(lines[0]["delivery"], "sent");
}

} // namespace
} // namespace fb
