#include <gtest/gtest.h>

#include "support/AnalyticsLines.hpp"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/progress/Level.hpp"
#include "platform/EventsService.hpp"

namespace fb {
namespace {

struct Outcome {
    std::string Result; // "win", "lose" or "none"
    std::uint64_t Hash = 0;
    int Level = 0;
    double Seconds = 0;
    std::vector<nlohmann::json> Events;
};

// A seeded battle of two computer fractions on the fixture map, played headless until it ends or 600 s
// pass. A scripted player, when given, sends every node of 15 units or more to the weakest node it does
// not own, once a second.
Outcome Play(std::uint64_t seed, bool scripted) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = seed});
    Settings::SetInt(Level::Key, 3);
    BattleData data = test::FixtureData();
    data.Levels.Stages[0].FractionPosition = {0, 2, 4};
    auto& balance = data.Balance.Levels[0];
    balance.EnemyAggression = 0.6f;
    balance.EnemyToPlayerAggression = 0.6f;
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle", [&](World& w) { gm = BuildBattle(w, data); });
    engine.GetWorld().LoadSceneNow("Battle");
    LogCapture log;
    Outcome out;
    for (int s = 0; s < 600 && !gm->IsStageEnd(); ++s) {
        if (scripted) {
            Node* weakest = nullptr;
            for (Node* node : gm->Nodes()) {
                if (node->Fraction() != 0 && (!weakest || node->UnitCount() < weakest->UnitCount())) {
                    weakest = node;
                }
            }
            for (Node* node : gm->Nodes()) {
                if (weakest && node->Fraction() == 0 && node->UnitCount() >= 15) {
                    node->SendUnitsTo(*weakest);
                }
            }
        }
        engine.RunSeconds(1);
    }
    out.Seconds = engine.Time().GameTime;
    // The end routines finish their 0.5 s wait.
    engine.RunSeconds(1);
    out.Result = log.Contains("Win!") ? "win" : log.Contains("Lose!") ? "lose" : "none";
    out.Level = Level::Current();
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](std::int64_t v) { hash = (hash ^ std::uint64_t(v)) * 1099511628211ull; };
    for (Node* node : gm->Nodes()) {
        mix(node->UnitCount());
        mix(node->Fraction());
    }
    mix(out.Result == "win" ? 1 : out.Result == "lose" ? 2 : 0);
    out.Hash = hash;
    EventsService::SendEventsBuffer();
    out.Events = test::AnalyticsLines(dir.Path(), "events");
    return out;
}

nlohmann::json Param(const nlohmann::json& event, const std::string& name) {
    for (const auto& p : event["params"]) {
        if (p["name"] == name) {
            return p["value"];
        }
    }
    return {};
}

void ExpectLevelEvents(const Outcome& o, bool win) {
    ASSERT_EQ(o.Events.size(), 2u);
    EXPECT_EQ(o.Events[0]["event"], "level_start");
    EXPECT_EQ(o.Events[1]["event"], "level_finish");
    // Both name the level that was played, also after a win moved the counter on.
    EXPECT_EQ(Param(o.Events[0], "level_number"), 3);
    EXPECT_EQ(Param(o.Events[1], "level_number"), 3);
    EXPECT_EQ(Param(o.Events[1], "level_name"), "level_3");
    EXPECT_EQ(Param(o.Events[1], "result"), win ? "win" : "lose");
    EXPECT_EQ(Param(o.Events[1], "progress"), win ? 100 : 0);
    int time = Param(o.Events[1], "time").get<int>();
    EXPECT_GT(time, 6);
    EXPECT_LE(time, int(o.Seconds) + 1);
}

TEST(WholeBattle, ScriptedPlayerWinsAndOnlyTheWinAdvancesTheLevel) {
    Outcome o = Play(21, true);
    ASSERT_EQ(o.Result, "win");
    EXPECT_EQ(o.Level, 4);
    ExpectLevelEvents(o, true);
}

TEST(WholeBattle, IdlePlayerLosesAndKeepsTheLevel) {
    Outcome o = Play(21, false);
    ASSERT_EQ(o.Result, "lose");
    EXPECT_EQ(o.Level, 3);
    ExpectLevelEvents(o, false);
}

TEST(WholeBattle, SeededBattlesRepeatAndEndInTheRecordedState) {
    Outcome a = Play(33, true);
    Outcome b = Play(33, true);
    EXPECT_EQ(a.Hash, b.Hash);
    EXPECT_EQ(a.Result, b.Result);
    // Recorded from this seed; a change here means the battle rules or their random draws changed.
    EXPECT_EQ(a.Result, "win");
    EXPECT_EQ(a.Hash, 5177903721639206006ull);
}

} // namespace
} // namespace fb
