#pragma once
// A local (time-zone-less) date and time with one-second resolution.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fb {

struct DateTime {
    int Year = 1970;
    int Month = 1; // 1..12
    int Day = 1;   // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    // Seconds since 1970-01-01 00:00:00 of the same (local) calendar.
    std::int64_t ToSeconds() const;
    static DateTime FromSeconds(std::int64_t seconds);
    // Parses "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS]" (a trailing "Z" or offset is ignored); nullopt when
    // malformed.
    static std::optional<DateTime> Parse(std::string_view text);
    // "YYYY-MM-DDTHH:MM:SS"
    std::string ToIso() const;

    DateTime Date() const { return DateTime{Year, Month, Day, 0, 0, 0}; }
    DateTime AddSeconds(std::int64_t s) const { return FromSeconds(ToSeconds() + s); }
    DateTime AddDays(int days) const { return AddSeconds(std::int64_t(days) * 86400); }
    // Whole days from this date's midnight to other's midnight.
    int DaysUntil(const DateTime& other) const;
    int DayOfYear() const; // 1..366
    bool IsValid() const;

    auto operator<=>(const DateTime& other) const { return ToSeconds() <=> other.ToSeconds(); }
    bool operator==(const DateTime& other) const { return ToSeconds() == other.ToSeconds(); }
};

// The one source of local date and time. By default it reads the system's local time; a test or the
// command line (--now) sets a start moment, from which it advances with the engine's real time.
class Clock {
public:
    static DateTime Now();
    // From now on, Now() = start + seconds passed on the advance counter since this call.
    static void Set(const DateTime& start);
    // Freezes Now() at this moment (tests); Advance moves it.
    static void Freeze(const DateTime& moment);
    static void Advance(double seconds);
    // Back to the system clock.
    static void UseSystem();
    // Fed by the engine every frame with real (unscaled) seconds, so a set clock moves even headless.
    static void Tick(double realSeconds);
};

} // namespace fb
