/*
 * Keeps a small calendar by adding to one field and passing an overflow on to the next larger
 * unit, from minutes up to years.
 */
#include "game/containers/Date.hpp"

#include "engine/core/Log.hpp"

namespace fb::ExtraSerialization {

std::string Date::AddMinutes(int value) {
    int m = Minute + value;
    if (m < 60) {
        Minute = m;
    } else {
        Minute = m - 60;
        if (Hour + 1 < 24) {
            Hour += 1;
        } else {
            // Turns hour 23 into 0: 23:50 plus 20 minutes becomes 0:10 on the next day.
            Hour -= 23;
            AddDays(1);
        }
    }
    return GetDayHourMinute();
}

void Date::AddHours(int value) {
    int h = Hour + value;
    if (h > 23) {
        Hour = h - 24;
        AddDays(1);
    } else {
        Hour = h;
    }
}

void Date::AddDays(int value) {
    int d = Day + value;
    if (d <= 30) {
        Day = d;
        return;
    }
    // Day 28 plus 5 makes 33, which becomes day 3 of the next month.
    Day = d - 30;
    if (Month + 1 > 12) {
        // Month 12 becomes 1 as the year moves on.
        Month -= 11;
        AddYear(1);
    } else {
        Month += 1;
    }
}

void Date::AddMonths(int value) {
    int mo = Month + value;
    if (mo > 12) {
        Month = mo - 12;
        AddYear(1);
    } else {
        Month = mo;
    }
}

void Date::AddYear(int value) {
    if (Year + value >= 100) {
        Log::Info("Поздравляем, вы прожили больше 100 лет!");
        return;
    }
    Year += value;
}

std::string Date::GetDayHourMinute() {
    result = std::to_string(Day) + ":" + std::to_string(Hour) + ":" + std::to_string(Minute);
    return *result;
}

} // namespace fb::ExtraSerialization
