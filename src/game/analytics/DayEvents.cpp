/*
 * Moves the day counters and sends their milestone events when DayEventHelper calls the day new;
 * on any other start the reports leave storage alone and send nothing. The two stored counters are
 * saved before the event goes out, so a count moves on even when its number is no milestone.
 */
#include "game/analytics/DayEvents.hpp"

#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/storage/Stores.hpp"
#include "game/analytics/DayEventHelper.hpp"

namespace fb {

namespace {
template <std::size_t N> bool Contains(const std::array<int, N>& days, int value) {
    return std::find(days.begin(), days.end(), value) != days.end();
}
} // namespace

void RetentionEvent::ReportEvent() {
    int days = DayEventHelper::DaysSinceInstall();
    if (DayEventHelper::IsNewDay() && Contains(ImportantDays, days)) {
        SendEvent(WithNumber("RR{0}", days), days);
    }
}

int DaySpendEvent::Count() {
    return SaveStore::LoadInt(CountKey, 1);
}

void DaySpendEvent::ReportEvent() {
    if (!DayEventHelper::IsNewDay()) {
        return;
    }
    int count = SaturatingAdd(Count(), 1);
    SaveStore::SaveInt(CountKey, count);
    if (Contains(ImportantDays, count)) {
        SendEvent(WithNumber("Day_spend{0}", count), count);
    }
}

int DayRowEvent::DaysInRow() {
    return SaveStore::LoadInt(RowKey, 0);
}

void DayRowEvent::ReportEvent() {
    if (!DayEventHelper::IsNewDay()) {
        return;
    }
    // A gap stores 0 and sends nothing on the day of return; the next new day without a gap makes
    // it 1 and sends Day_row1.
    if (DayEventHelper::DaysSinceLastStartup() > 1) {
        SaveStore::SaveInt(RowKey, 0);
        return;
    }
    int row = SaturatingAdd(DaysInRow(), 1);
    SaveStore::SaveInt(RowKey, row);
    // The row goes on growing in storage beyond Limit: 10 is still sent, 11 is only saved.
    if (row <= Limit) {
        SendEvent(WithNumber("Day_row{0}", row), row);
    }
}

} // namespace fb
