#pragma once
// The level events of the battle and the sender list through which counter events fan out.

#include <memory>
#include <string>
#include <vector>

#include "game/analytics/IAnalyticEventSender.hpp"
#include "platform/AnalyticsParams.hpp"

namespace fb {

class AnalyticEventDispatcher {
public:
    static constexpr const char* StartCountKey = "LevelStartCountAllTime";
    // Counts the start and reports "level_start" for the level the battle plays, flushed at once.
    static void LevelStartEvent(int level);
    // Reports "level_finish" for the level the battle played, flushed at once.
    static void LevelFinishEvent(int level, int progress, bool isWin);
    // The counter list, in order: publisher, ad-impression service (drops), debug log.
    static const std::vector<std::unique_ptr<IAnalyticEventSender>>& CounterSenders();
    static void SendToCounterSenders(const std::string& eventName, const AnalyticsParams& parameters);

private:
    static AnalyticsParams LevelParams(int level, int levelCount);
};

} // namespace fb
