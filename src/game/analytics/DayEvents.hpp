#pragma once
// The three day events of the start-up day report. Each is made fresh for one report and keeps no
// state besides its stored key; all read the last start-up day before the report moves it to today.

#include <array>

#include "game/analytics/EventSender.hpp"

namespace fb {

// Days since install on the milestone days: "RR{0}".
class RetentionEvent : public EventSender {
public:
    static constexpr std::array<int, 9> ImportantDays = {1, 2, 3, 5, 7, 10, 14, 21, 30};
    void ReportEvent() override;
};

// Days on which the game was started: "Day_spend{0}" on the milestone counts.
class DaySpendEvent : public EventSender {
public:
    static constexpr const char* CountKey = "DAYS_SPEND_COUNT";
    static constexpr std::array<int, 9> ImportantDays = {1, 2, 3, 5, 7, 10, 14, 21, 30};
    static int Count();
    void ReportEvent() override;
};

// Consecutive days of play: "Day_row{0}" up to ten; a gap of two or more days starts over.
class DayRowEvent : public EventSender {
public:
    static constexpr const char* RowKey = "DAY_ROW";
    static constexpr int Limit = 10;
    static int DaysInRow();
    void ReportEvent() override;
};

} // namespace fb
