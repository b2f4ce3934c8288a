#pragma once
// A small in-game calendar value: every month has 30 days and years stop at 99. Each addition carries
// at most once into the next unit, so adding more than one unit's worth leaves a field above its range;
// negative additions are not carried downwards.

#include <optional>
#include <string>

namespace fb::ExtraSerialization {

struct Date {
    int Year = 0;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    // The text last made by GetDayHourMinute; none after construction.
    std::optional<std::string> result;

    Date(int year, int month, int day, int hour, int minute)
        : Year(year), Month(month), Day(day), Hour(hour), Minute(minute) {}
    Date(const Date& other)
        : Year(other.Year), Month(other.Month), Day(other.Day), Hour(other.Hour), Minute(other.Minute) {}
    Date& operator=(const Date& other) = default;

    // Adds the minutes and returns GetDayHourMinute().
    std::string AddMinutes(int value);
    void AddHours(int value);
    void AddDays(int value);
    void AddMonths(int value);
    // Stays below 100: a year that would reach it is logged and not changed.
    void AddYear(int value);
    // "Day:Hour:Minute" without leading zeros, e.g. 5:7:3; kept in result.
    std::string GetDayHourMinute();
};

} // namespace fb::ExtraSerialization
