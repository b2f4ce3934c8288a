/*
 * Builds and sends the battle's level events, and passes counter events to a fixed list of
 * senders. A level start raises a stored all-time count and reports it; the finish reads that
 * count back without raising it, so the two match unless another start comes between. Level events
 * go straight to the events service and bypass the sender list.
 */
#include "game/analytics/AnalyticEventDispatcher.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/Stores.hpp"
#include "game/analytics/DebugEventSender.hpp"
#include "game/analytics/FirebaseEventSender.hpp"
#include "game/analytics/OrvellEventSender.hpp"
#include "platform/EventsService.hpp"

namespace fb {

AnalyticsParams AnalyticEventDispatcher::LevelParams(int level, int levelCount) {
    AnalyticsParams p;
    p.Add("level_number", level)
        .Add("level_name", "level_" + std::to_string(level))
        .Add("level_count", levelCount)
        .Add("level_diff", std::string("normal"))
        .Add("level_loop", 1)
        .Add("level_random", true)
        .Add("level_type", std::string("normal"))
        .Add("game_mode", std::string("endless"));
    return p;
}

void AnalyticEventDispatcher::LevelStartEvent(int level) {
    // With nothing stored the first start reports 1; a stored 7 becomes 8, and the finish then
    // reports 8 too.
    int count = SaturatingAdd(Settings::GetInt(StartCountKey, 0), 1);
    Settings::SetInt(StartCountKey, count);
    EventsService::ReportEvent("level_start", LevelParams(level, count));
    EventsService::SendEventsBuffer();
}

void AnalyticEventDispatcher::LevelFinishEvent(int level, int progress, bool isWin) {
    AnalyticsParams p = LevelParams(level, Settings::GetInt(StartCountKey, 0));
    // The time runs from the scene load, not from the start event, in whole seconds.
    p.Add("result", std::string(isWin ? "win" : "lose"))
        .Add("time", RoundToInt(Time::TimeSinceSceneLoad()))
        .Add("progress", progress)
        .Add("continue", 0);
    EventsService::ReportEvent("level_finish", p);
    EventsService::SendEventsBuffer();
}

const std::vector<std::unique_ptr<IAnalyticEventSender>>& AnalyticEventDispatcher::CounterSenders() {
    // Built on the first call and then shared by every caller; the push order is the sending
    // order.
    static const std::vector<std::unique_ptr<IAnalyticEventSender>> senders = [] {
        std::vector<std::unique_ptr<IAnalyticEventSender>> list;
        list.push_back(std::make_unique<OrvellEventSender>());
        list.push_back(std::make_unique<FirebaseEventSender>());
        list.push_back(std::make_unique<DebugEventSender>());
        return list;
    }();
    return senders;
}

void AnalyticEventDispatcher::SendToCounterSenders(const std::string& eventName,
                                                   const AnalyticsParams& parameters) {
    for (const auto& sender : CounterSenders()) {
        sender->SendAnalyticEvent(eventName, parameters);
    }
}

} // namespace fb
