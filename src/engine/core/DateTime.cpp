/*
 * Converts between calendar fields and a linear count of seconds, reads and writes ISO-style text,
 * and supplies the current time from a clock that can be replaced per thread. Arithmetic goes
 * through day numbers: ToSeconds builds on DaysFromCivil, and FromSeconds reverses it with
 * CivilFromDays. Parse moves one shared position through the text with small readers and leaves
 * range checks to IsValid at the end. Set or Freeze has to come before Advance or Tick, which do
 * nothing while the clock follows the system.
 */
#include "engine/core/DateTime.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace fb {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Rounds down where plain C++ division rounds toward zero, which moments before 1970 depend on.
// For -1 second, -1 / 86400 would be day 0; here it is day -1, leaving 86399 seconds, which is
// 23:59:59 on 1969-12-31.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Days since 1970-01-01 on the proleptic Gregorian calendar. Counting from March 1 puts the leap day
// at the end of the (shifted) year, so a 400-year era splits into plain arithmetic.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the last months of the previous shifted year, so this must
    // happen before the era is taken.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12; // March = 0
    // March to July last 153 days, and so do the next five months, so this gives the days before
    // month mp without a table. April has mp = 1: (153 + 2) / 5 = 31, the length of March.
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 is the day number of 1970-01-01 counted from 0000-03-01,
    // so that date comes out as 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; both must keep the same constants and the same March-based year.
void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, or the last day of a leap year would fall
    // into the next year. On the era's last day, 146096 - 100 + 4 - 1 = 145999, which gives year
    // 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1..12, as it indexes the table; IsValid tests the month before it calls
    // this.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` digits at `pos`; false when any is missing.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
    if (pos + count > text.size()) {
        return false;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    // Position and output change only on success, so a failed read leaves both as they were.
    pos += count;
    out = value;
    return true;
}

bool ReadChar(std::string_view text, std::size_t& pos, char expected) {
    if (pos < text.size() && text[pos] == expected) {
        ++pos;
        return true;
    }
    return false;
}

// "Z", "+HH", "+HH:MM" or "+HHMM" (either sign). The offset is accepted and dropped: stored times are
// local, and a value written elsewhere with an offset still reads as the same wall-clock time.
bool ReadZone(std::string_view text, std::size_t& pos) {
    if (ReadChar(text, pos, 'Z')) {
        return true;
    }
    if (!ReadChar(text, pos, '+') && !ReadChar(text, pos, '-')) {
        return false;
    }
    int hours = 0;
    int minutes = 0;
    if (!ReadDigits(text, pos, 2, hours)) {
        return false;
    }
    if (pos == text.size()) {
        return true;
    }
    // The colon is optional, so the result is ignored; what must follow either way is two digits.
    ReadChar(text, pos, ':');
    return ReadDigits(text, pos, 2, minutes);
}

struct ClockState {
    enum class Mode { System, Running, Frozen };
    Mode mode = Mode::System;
    DateTime base;
    // Kept as a fraction so that frame times far below a second add up; Now rounds it down.
    double elapsed = 0.0;
};

// Each thread's own, like the running engine.
ClockState& State() {
    thread_local ClockState state;
    return state;
}

} // namespace

std::int64_t DateTime::ToSeconds() const {
    // Fields are not checked, and too large a time of day carries over: hour 24 equals 00:00 of
    // the next day, in comparisons too.
    return DaysFromCivil(Year, Month, Day) * SecondsPerDay + std::int64_t(Hour) * 3600 + Minute * 60 + Second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, SecondsPerDay);
    // Because the day was rounded down, this is 0..86399 even for negative input, and the fields
    // below stay in range.
    const std::int64_t rest = seconds - days * SecondsPerDay;
    std::int64_t year = 0;
    DateTime result;
    CivilFromDays(days, year, result.Month, result.Day);
    result.Year = static_cast<int>(year);
    result.Hour = static_cast<int>(rest / 3600);
    result.Minute = static_cast<int>(rest / 60 % 60);
    result.Second = static_cast<int>(rest % 60);
    return result;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime result;
    std::size_t pos = 0;
    if (!ReadDigits(text, pos, 4, result.Year) || !ReadChar(text, pos, '-') ||
        !ReadDigits(text, pos, 2, result.Month) || !ReadChar(text, pos, '-') ||
        !ReadDigits(text, pos, 2, result.Day)) {
        return std::nullopt;
    }
    // A date alone is complete; its time stays at the default 00:00:00.
    if (pos < text.size()) {
        if (!ReadChar(text, pos, 'T') && !ReadChar(text, pos, ' ')) {
            return std::nullopt;
        }
        if (!ReadDigits(text, pos, 2, result.Hour) || !ReadChar(text, pos, ':') ||
            !ReadDigits(text, pos, 2, result.Minute)) {
            return std::nullopt;
        }
        if (ReadChar(text, pos, ':')) {
            if (!ReadDigits(text, pos, 2, result.Second)) {
                return std::nullopt;
            }
            // Fractions of a second are below our resolution.
            if (ReadChar(text, pos, '.')) {
                const std::size_t start = pos;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    ++pos;
                }
                if (pos == start) {
                    return std::nullopt;
                }
            }
        }
        // A zone may follow the minutes, the seconds or the fraction, but it must use up the rest
        // of the text.
        if (pos < text.size() && (!ReadZone(text, pos) || pos != text.size())) {
            return std::nullopt;
        }
    }
    // The readers check only digits and separators, so 2023-02-30 or 24:00 gets this far and is
    // refused here.
    if (!result.IsValid()) {
        return std::nullopt;
    }
    return result;
}

std::string DateTime::ToIso() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", Year, Month, Day, Hour, Minute,
                  Second);
    return buffer;
}

int DateTime::DaysUntil(const DateTime& other) const {
    // Time of day plays no part: from 23:59 to 00:01 the next day is 1. The result is negative
    // when other is earlier.
    return static_cast<int>(DaysFromCivil(other.Year, other.Month, other.Day) -
                            DaysFromCivil(Year, Month, Day));
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DaysFromCivil(Year, Month, Day) - DaysFromCivil(Year, 1, 1)) + 1;
}

bool DateTime::IsValid() const {
    // Four-digit years only, so every valid value survives ToIso and Parse.
    return Year >= 0 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
           Day <= DaysInMonth(Year, Month) && Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 &&
           Second >= 0 && Second <= 59;
}

DateTime Clock::Now() {
    const ClockState& state = State();
    if (state.mode == ClockState::Mode::System) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The C library counts years from 1900 and months from 0. It may report second 60 for a
        // leap second, which IsValid would refuse, so that is held at 59.
        return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec < 60 ? local.tm_sec : 59};
    }
    // Rounding down keeps the base second until a full second has passed: 0.9 elapsed still reads
    // as the base.
    return state.base.AddSeconds(static_cast<std::int64_t>(std::floor(state.elapsed)));
}

void Clock::Set(const DateTime& start) {
    // Replacing the whole state also clears seconds gathered under an earlier Set or Freeze.
    State() = ClockState{ClockState::Mode::Running, start, 0.0};
}

void Clock::Freeze(const DateTime& moment) {
    State() = ClockState{ClockState::Mode::Frozen, moment, 0.0};
}

void Clock::Advance(double seconds) {
    ClockState& state = State();
    // Moves a frozen clock as well as a running one, whereas Tick moves only a running one.
    if (state.mode != ClockState::Mode::System) {
        state.elapsed += seconds;
    }
}

void Clock::UseSystem() {
    State() = ClockState{};
}

void Clock::Tick(double realSeconds) {
    ClockState& state = State();
    if (state.mode == ClockState::Mode::Running) {
        state.elapsed += realSeconds;
    }
}

} // namespace fb
