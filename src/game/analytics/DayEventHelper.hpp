#pragma once
// The day report of a program start: the retention, days-played and days-in-a-row events, then the
// last start-up day moved to today. The start-up loader waits for DayReportDone. The date operations
// read the game's clock, so --now can place a start on any day.

#include "engine/core/Component.hpp"
#include "engine/core/DateTime.hpp"

namespace fb {

class DayEventHelper : public Component {
public:
    static constexpr const char* InstallKey = "INSTALL_DATE";
    static constexpr const char* LastStartupKey = "LAST_STARTUP_DATE";

    // True once the day report of this start has been sent.
    bool DayReportDone = false;

    // Sends the day events, stores today as the last start-up day and logs the dates.
    void LogTime();

    // The install moment, written with the current moment on the first read.
    static DateTime InstallDay();
    // The day of the last report (midnight); reads as now while absent.
    static DateTime LastStartupDay();
    static void SetLastStartupDay(const DateTime& day);
    // Complete 24-hour days since then, truncated toward zero (negative if the clock went back).
    static int DaysSinceInstall();
    static int DaysSinceLastStartup();
    // Within the first 24 hours after the install moment.
    static bool IsInstallDate();
    // Today's day of the month differs from the last start-up day's. Only the day of the month is
    // compared, so a start exactly a month later on the same day is not a new day.
    static bool IsNewDay();
};

} // namespace fb
