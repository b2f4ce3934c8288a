/*
 * Checks calendar date-times, as ISO text, as seconds and in day counts, and then the clock that
 * hands out the current one. Most calendar tests compare ISO text, so a failure shows a readable
 * date. The clock is shared static state with a frozen, a set and a system mode; its tests use a
 * fixture that returns it to system time.
 */
#include "engine/core/DateTime.hpp"

#include <ctime>

#include <gtest/gtest.h>

namespace fb {
namespace {

TEST(DateTimeTest, ParsesTheIsoFormsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // A zone offset or a fraction of a second is accepted but has no effect: 07:08:09+05:30 stays
    // 07:08:09. A zone is refused after a bare date, and fields must have their full width. 1900
    // has no 29 February because a century year is a leap year only when 400 divides it.
    const Case cases[] = {
        {"2024-03-01", DateTime{2024, 3, 1, 0, 0, 0}},
        {"2024-03-01T07:08", DateTime{2024, 3, 1, 7, 8, 0}},
        {"2024-03-01T07:08:09", DateTime{2024, 3, 1, 7, 8, 9}},
        {"2024-03-01 07:08:09", DateTime{2024, 3, 1, 7, 8, 9}},
        {"2024-03-01T07:08:09Z", DateTime{2024, 3, 1, 7, 8, 9}},
        {"2024-03-01T07:08:09+05:30", DateTime{2024, 3, 1, 7, 8, 9}},
        {"2024-03-01T07:08:09-0800", DateTime{2024, 3, 1, 7, 8, 9}},
        {"2024-03-01T07:08:09.125Z", DateTime{2024, 3, 1, 7, 8, 9}},
        {"2000-02-29", DateTime{2000, 2, 29}},
        {"", std::nullopt},
        {"2024-3-01", std::nullopt},
        {"24-03-01", std::nullopt},
        {"2024-03-01T", std::nullopt},
        {"2024-03-01T07", std::nullopt},
        {"2024-03-01T07:08:09x", std::nullopt},
        {"2024-03-01T07:08:09+", std::nullopt},
        {"2024-03-01T07:08:09.", std::nullopt},
        {"2024-03-01Z", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2024-03-01T24:00:00", std::nullopt},
        {"2024-03-01T23:60:00", std::nullopt},
        {"2024-03-01T23:59:60", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::Parse(c.text);
        // An assertion, because the expected value is dereferenced below and must exist whenever
        // the parsed one does.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->ToIso(), c.expected->ToIso());
        }
    }
}

TEST(DateTimeTest, IsoTextRoundTrips) {
    // Years 0 and 9999 are the ends of what four digits can hold, and the 1969 date lies before
    // second zero.
    for (const DateTime& d : {DateTime{2024, 2, 29, 23, 59, 59}, DateTime{0, 1, 1, 0, 0, 0},
                              DateTime{9999, 12, 31, 23, 59, 59}, DateTime{1969, 12, 31, 12, 0, 1}}) {
        const auto back = DateTime::Parse(d.ToIso());
        ASSERT_TRUE(back.has_value()) << d.ToIso();
        EXPECT_EQ(back->ToIso(), d.ToIso());
    }
    // The year is padded to four digits, the width that Parse demands.
    EXPECT_EQ((DateTime{7, 8, 9, 1, 2, 3}).ToIso(), "0007-08-09T01:02:03");
}

TEST(DateTimeTest, ArithmeticFollowsTheGregorianCalendar) {
    struct Case {
        DateTime from;
        std::int64_t seconds;
        const char* expected;
    };
    // The rows cross the epoch, year ends and February in leap and common years. In the last one,
    // 43200 seconds take noon back to midnight on 10 March; 10 days then lead to 29 February and
    // 30 more to 30 January.
    const Case cases[] = {
        {{1970, 1, 1}, 0, "1970-01-01T00:00:00"},
        {{1970, 1, 1}, -1, "1969-12-31T23:59:59"},
        {{2024, 2, 28}, 86400, "2024-02-29T00:00:00"},
        {{2023, 2, 28}, 86400, "2023-03-01T00:00:00"},
        {{2100, 2, 28}, 86400, "2100-03-01T00:00:00"},
        {{2000, 2, 28}, 86400, "2000-02-29T00:00:00"},
        {{2024, 12, 31, 23, 59, 59}, 1, "2025-01-01T00:00:00"},
        {{2024, 1, 1}, 366LL * 86400, "2025-01-01T00:00:00"},
        {{1600, 3, 1}, -86400, "1600-02-29T00:00:00"},
        {{2024, 3, 10, 12, 0, 0}, -40LL * 86400 - 43200, "2024-01-30T00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToIso() + " + " + std::to_string(c.seconds));
        EXPECT_EQ(c.from.AddSeconds(c.seconds).ToIso(), c.expected);
    }
    // Seconds count from 1970-01-01T00:00:00, and earlier moments are negative.
    EXPECT_EQ((DateTime{2001, 9, 9, 1, 46, 40}).ToSeconds(), 1000000000);
    EXPECT_EQ((DateTime{1969, 12, 31, 23, 59, 59}).ToSeconds(), -1);
    EXPECT_EQ((DateTime{2024, 1, 31}).AddDays(29).ToIso(), "2024-02-29T00:00:00");
}

TEST(DateTimeTest, DaysUntilCountsMidnightsAndDayOfYearKnowsLeapYears) {
    // Only two seconds apart, but one midnight lies between them; the reverse direction gives -1.
    EXPECT_EQ((DateTime{2024, 1, 1, 23, 59, 59}).DaysUntil({2024, 1, 2, 0, 0, 1}), 1);
    EXPECT_EQ((DateTime{2024, 1, 2, 0, 0, 1}).DaysUntil({2024, 1, 1, 23, 59, 59}), -1);
    EXPECT_EQ((DateTime{2024, 1, 1}).DaysUntil({2025, 1, 1}), 366);
    EXPECT_EQ((DateTime{2023, 1, 1}).DaysUntil({2024, 1, 1}), 365);
    EXPECT_EQ((DateTime{2024, 5, 5, 10}).DaysUntil({2024, 5, 5, 22}), 0);
    EXPECT_EQ((DateTime{2024, 12, 31}).DayOfYear(), 366);
    EXPECT_EQ((DateTime{2023, 12, 31}).DayOfYear(), 365);
    // 31 + 29 + 1 = 61 in a leap year, and 60 in the year before.
    EXPECT_EQ((DateTime{2024, 3, 1}).DayOfYear(), 61);
    EXPECT_EQ((DateTime{2023, 3, 1}).DayOfYear(), 60);
}

TEST(DateTimeTest, ComparesByMoment) {
    EXPECT_LT((DateTime{2024, 1, 1, 0, 0, 0}), (DateTime{2024, 1, 1, 0, 0, 1}));
    EXPECT_GT((DateTime{2024, 1, 1}), (DateTime{2023, 12, 31, 23, 59, 59}));
    // Hour 24 on 31 December is the same moment as the next midnight, so equality cannot go field
    // by field. Parse refuses such an hour, but a directly built value may hold it.
    EXPECT_EQ((DateTime{2024, 1, 1}), (DateTime{2023, 12, 31, 24, 0, 0}));
}

class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed test too, so a frozen or set clock cannot leak into later tests.
    void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, FrozenClockMovesOnlyWhenAdvanced) {
    Clock::Freeze({2024, 6, 1, 12, 0, 0});
    // A frozen clock ignores frame ticks; only Advance moves it.
    Clock::Tick(5.0);
    EXPECT_EQ(Clock::Now().ToIso(), "2024-06-01T12:00:00");
    Clock::Advance(0.6);
    EXPECT_EQ(Clock::Now().ToIso(), "2024-06-01T12:00:00");
    // Fractions add up: 0.6 + 0.6 = 1.2 seconds, which shows as one whole second. Rounding each
    // step down would stay at 12:00:00.
    Clock::Advance(0.6);
    EXPECT_EQ(Clock::Now().ToIso(), "2024-06-01T12:00:01");
    Clock::Advance(86400.0);
    EXPECT_EQ(Clock::Now().ToIso(), "2024-06-02T12:00:01");
}

TEST_F(ClockTest, SetClockRunsWithTicksAndAdvances) {
    Clock::Freeze({2000, 1, 1});
    // These 100 seconds must be gone after Set, or the first check would be off by them.
    Clock::Advance(100.0);
    Clock::Set({2024, 12, 31, 23, 59, 58});
    EXPECT_EQ(Clock::Now().ToIso(), "2024-12-31T23:59:58") << "Set starts counting afresh";
    // Four ticks of 0.25 make one second, and the Advance below adds another: 23:59:58 becomes
    // midnight of the new year. Unlike a frozen clock, a set one takes both.
    for (int frame = 0; frame < 4; ++frame) {
        Clock::Tick(0.25);
    }
    Clock::Advance(1.0);
    EXPECT_EQ(Clock::Now().ToIso(), "2025-01-01T00:00:00");
}

TEST_F(ClockTest, SystemClockIsLocalTime) {
    // Frozen far in the past first, so the test passes only if UseSystem really drops that time.
    Clock::Freeze({2000, 1, 1});
    Clock::UseSystem();
    const std::time_t before = std::time(nullptr);
    const DateTime now = Clock::Now();
    std::tm local{};
    localtime_r(&before, &local);
    // The C library counts years from 1900 and months from 0.
    const DateTime expected{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_hour,        local.tm_min,     local.tm_sec};
    // Both sides are local fields turned into seconds the same way, so the zone cancels out. The
    // two readings are taken one after the other, and the tolerance allows for a second ticking
    // over between them.
    EXPECT_LE(std::abs(now.ToSeconds() - expected.ToSeconds()), 2);
}

} // namespace
} // namespace fb
