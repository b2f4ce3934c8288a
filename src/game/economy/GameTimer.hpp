#pragma once
// Whole hours between two visits of a bonus, measured on the local clock.

#include <string>

namespace fb {

class GameTimer {
public:
    static constexpr const char* KeyPrefix = "LAST_TIME_USE_";

    // Hours from the stamp stored for this bonus to now, cut towards zero, then restamps it with now.
    // A missing or unreadable stamp counts as now, so it pays nothing; a clock set back gives 0 or less.
    static int GetHoursSinceLastTime(const std::string& bonusName);
};

} // namespace fb
