/*
 * Keeps the install moment and the last start-up day in the save store and derives the day counts
 * from them. LogTime sends the day events, then moves the last start-up day, and then logs the
 * dates.
 */
#include "game/analytics/DayEventHelper.hpp"

#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "game/analytics/DayEvents.hpp"

namespace fb {

namespace {
// A gap of 172799 seconds, one short of two days, gives 1; a gap of -3600 gives 0.
int WholeDays(const DateTime& from, const DateTime& to) {
    // Integer division truncates toward zero, as the day counts want.
    return int((to.ToSeconds() - from.ToSeconds()) / 86400);
}
} // namespace

DateTime DayEventHelper::InstallDay() {
    if (!SaveStore::KeyExists(InstallKey)) {
        SaveStore::SaveDateTime(InstallKey, Clock::Now());
    }
    return SaveStore::LoadDateTime(InstallKey, Clock::Now());
}

DateTime DayEventHelper::LastStartupDay() {
    return SaveStore::LoadDateTime(LastStartupKey, Clock::Now());
}

void DayEventHelper::SetLastStartupDay(const DateTime& day) {
    SaveStore::SaveDateTime(LastStartupKey, day);
}

int DayEventHelper::DaysSinceInstall() {
    return WholeDays(InstallDay(), Clock::Now());
}

int DayEventHelper::DaysSinceLastStartup() {
    return WholeDays(LastStartupDay(), Clock::Now());
}

bool DayEventHelper::IsInstallDate() {
    // A clock set back to before the install gives zero or less, which also counts as the install
    // date.
    return DaysSinceInstall() <= 0;
}

bool DayEventHelper::IsNewDay() {
    return LastStartupDay().Day != Clock::Now().Day;
}

void DayEventHelper::LogTime() {
    // The events go out before the last start-up day is overwritten, so one that reads it still
    // sees the previous start.
    RetentionEvent().ReportEvent();
    DaySpendEvent().ReportEvent();
    DayRowEvent().ReportEvent();
    SetLastStartupDay(Clock::Now().Date());
    DayReportDone = true;
    Log::Info("Last startup day: " + LastStartupDay().ToIso());
    // Logged after the update, so it counts from today's midnight and shows 0, not the gap since
    // the previous start.
    Log::Info("Days since last startup: " + std::to_string(DaysSinceLastStartup()));
    Log::Info("Days since install: " + std::to_string(DaysSinceInstall()));
    Log::Info("Install day: " + InstallDay().ToIso());
    Log::Info(std::string("Is install date: ") + (IsInstallDate() ? "True" : "False"));
}

} // namespace fb
