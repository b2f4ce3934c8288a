#include <gtest/gtest.h>

#include "support/AnalyticsLines.hpp"

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/BattleRecord.hpp"
#include "game/battle/Node.hpp"
#include "game/progress/Level.hpp"
#include "platform/EventsService.hpp"

namespace fb {
namespace {

struct Outcome {
    std::string Result; // "win", "lose" or "none"
    std::uint64_t Hash = 0;
    int StoredLevel = 0; // -1 while nothing wrote it
    double Seconds = 0;
    std::vector<nlohmann::json> Events;
    // As the battle began: the stores held nothing, the stage it picked, the start counts.
    bool StoresEmpty = false;
    std::string Stage;
    int PlayerStart = 0;
    std::vector<int> ComputerStarts;
};

// Two computer fractions on the fixture map, fairly aggressive.
BattleData TwoComputers() {
    BattleData data = test::FixtureData();
    data.Levels.Stages[0].FractionPosition = {0, 2, 4};
    auto& balance = data.Balance.Levels[0];
    balance.EnemyAggression = 0.6f;
    balance.EnemyToPlayerAggression = 0.6f;
    return data;
}

// A seeded battle, by default of TwoComputers on level 3, played headless from its request (nothing is
// in the stores) until it ends or 600 s pass. A scripted player, when given, sends every node of 15
// units or more to the weakest node it does not own, once a second.
Outcome Play(std::uint64_t seed, bool scripted, const BattleRequest& request = TwoComputers().RequestFor(3)) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = seed});
    Outcome out;
    out.StoresEmpty =
        engine.GetStores()->SettingsStore().Keys().empty() && engine.GetStores()->Save().Keys().empty();
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle", [&](World& w) { gm = BuildBattle(w, {}, request); });
    engine.GetWorld().LoadSceneNow("Battle");
    out.Stage = GameManager::CurrentStage().Name;
    for (Node* node : gm->Nodes()) {
        if (node->Fraction() == 0) {
            out.PlayerStart = node->UnitCount();
        } else if (node->Fraction() > 0) {
            out.ComputerStarts.push_back(node->UnitCount());
        }
    }
    LogCapture log;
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
    out.StoredLevel = Settings::GetInt(Level::Key, -1);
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
    EXPECT_EQ(o.StoredLevel, 4);
    ExpectLevelEvents(o, true);
}

TEST(WholeBattle, IdlePlayerLosesAndKeepsTheLevel) {
    Outcome o = Play(21, false);
    ASSERT_EQ(o.Result, "lose");
    EXPECT_EQ(o.StoredLevel, -1);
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

// What a bot, a test or the balance lab does: play a level of its choice with upgrades of its choice,
// writing nothing first. The battle plays the request's stage, balance and start counts, and its win
// moves the stored counter on from the request's level.
TEST(WholeBattle, ARequestPlaysItsLevelWithItsUpgradesAndNothingInTheStores) {
    BattleData data = TwoComputers();
    // Three maps told apart by name, three balance records by the computers' start units.
    data.Levels.Stages.resize(3, data.Levels.Stages[0]);
    data.Balance.Levels.resize(3, data.Balance.Levels[0]);
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        data.Levels.Stages[std::size_t(i)].Name = names[i];
        data.Balance.Levels[std::size_t(i)].EnemyStartUnits = 4 * i;
    }
    BattleRequest request = data.RequestFor(2);
    request.StartUnits = 30.5f; // an exact half goes to the even neighbour
    request.Production = 1.5f;
    Outcome o = Play(21, true, request);
    EXPECT_TRUE(o.StoresEmpty);
    EXPECT_EQ(o.Stage, "third");
    EXPECT_EQ(o.PlayerStart, 30);
    ASSERT_EQ(o.ComputerStarts.size(), 2u);
    for (int start : o.ComputerStarts) {
        EXPECT_GE(start, 14);
        EXPECT_LE(start, 18);
    }
    ASSERT_EQ(o.Result, "win");
    EXPECT_EQ(o.StoredLevel, 3);
    ASSERT_EQ(o.Events.size(), 2u);
    EXPECT_EQ(Param(o.Events[0], "level_number"), 2);
    EXPECT_EQ(Param(o.Events[1], "level_number"), 2);
}

// A request's seed restarts the draws, so a battle repeats whatever the game drew before it.
TEST(WholeBattle, ARequestsSeedRepeatsTheBattleInTheSameRun) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 3});
    BattleRequest request = TwoComputers().RequestFor(3);
    request.Seed = 77;
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle", [&](World& w) { gm = BuildBattle(w, {}, request); });
    std::vector<std::uint64_t> hashes;
    for (int run = 0; run < 2; ++run) {
        engine.GetWorld().LoadSceneNow("Battle");
        engine.RunSeconds(40);
        hashes.push_back(BattleStateHash(*gm));
        for (int i = 0; i <= run; ++i) {
            Random::Value(); // other draws between the battles
        }
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
} // namespace fb

namespace fb {
namespace {
// A record's EnemyProduction makes the computers' nodes grow at that rate; the player's and the neutral
// nodes keep theirs, and a record that sets none grows as ever.
TEST(WholeBattle, ARecordsEnemyProductionGrowsTheComputersNodesOnly) {
    auto grown = [](float production) {
        BattleData data = TwoComputers();
        auto& balance = data.Balance.Levels[0];
        balance.EnemyAggression = balance.EnemyToPlayerAggression = 0; // nobody moves
        balance.EnemyProduction = production;
        BattleRequest request = data.RequestFor(3);
        test::TempDir dir;
        Engine engine({.DataDir = dir.Path(), .Seed = 5});
        GameManager* gm = nullptr;
        engine.GetWorld().RegisterScene("Battle", [&](World& w) { gm = BuildBattle(w, {}, request); });
        engine.GetWorld().LoadSceneNow("Battle");
        std::map<int, int> before, after;
        for (Node* node : gm->Nodes()) {
            before[node->Fraction()] += node->UnitCount();
        }
        engine.RunSeconds(12);
        for (Node* node : gm->Nodes()) {
            after[node->Fraction()] += node->UnitCount();
        }
        std::map<int, int> out;
        for (auto [fraction, count] : after) {
            out[fraction] = count - before[fraction];
        }
        return out;
    };
    std::map<int, int> plain = grown(1), fast = grown(3);
    EXPECT_EQ(fast[0], plain[0]) << "the player grows as ever";
    EXPECT_EQ(fast[-1], plain[-1]) << "so do the neutral nodes";
    for (int computer : {1, 2}) {
        EXPECT_GE(plain[computer], 9) << computer;
        EXPECT_LE(plain[computer], 11) << computer;
        EXPECT_GE(fast[computer], 3 * plain[computer] - 3) << computer;
    }
}
} // namespace
} // namespace fb
