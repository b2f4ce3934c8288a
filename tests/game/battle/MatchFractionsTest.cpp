#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/BattleRecord.hpp"
#include "game/progress/Level.hpp"

namespace fb {
namespace {

// A match of two humans (fractions 0 and 1) and one computer (2) on the fixture map.
BattleRequest TwoHumans(int localFraction) {
    BattleData data = test::FixtureData();
    data.Levels.Stages[0].FractionPosition = {0, 2, 4};
    data.Balance.Levels[0].EnemyAggression = 0.6f;
    data.Balance.Levels[0].EnemyToPlayerAggression = 0.6f;
    data.Balance.Levels[0].CanKillPlayer = true;
    BattleRequest request = data.RequestFor(3);
    request.Humans = 2;
    request.Online = true;
    request.LocalFraction = localFraction;
    request.StartUnits = 40; // upgrades do not come online
    request.Production = 3;
    request.Seed = 12;
    request.Bound();
    return request;
}

struct MatchRun {
    std::uint64_t Hash = 0;
    int Winner = GameManager::NoWinner;
    std::vector<int> OutOrder;
    std::vector<int> Starts; // by fraction
    std::vector<int> Agents;
    bool Won = false, Lost = false;
    int StoredLevel = 0;
    double Seconds = 0;
};

// Fraction 0 sends every node of 15 or more to the weakest node it does not own, once a second;
// fraction 1 never moves.
MatchRun Play(const BattleRequest& request) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 1});
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle", [&](World& w) { gm = BuildBattle(w, {}, request); });
    engine.GetWorld().LoadSceneNow("Battle");
    MatchRun run;
    run.Starts.assign(3, 0);
    for (Node* node : gm->Nodes()) {
        if (node->Fraction() >= 0) {
            run.Starts[std::size_t(node->Fraction())] = node->UnitCount();
        }
    }
    for (const Agent& agent : engine.GetWorld().FindObjectOfType<AiController>()->Agents()) {
        run.Agents.push_back(agent.Fraction);
    }
    gm->OnFractionOut.Subscribe([&](int fraction) { run.OutOrder.push_back(fraction); });
    LogCapture log;
    for (int s = 0; s < 900 && !gm->IsStageEnd(); ++s) {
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
        engine.RunSeconds(1);
    }
    run.Seconds = engine.Time().GameTime;
    engine.RunSeconds(1);
    run.Hash = BattleStateHash(*gm);
    run.Winner = gm->Winner();
    run.Won = log.Contains("Win!");
    run.Lost = log.Contains("Lose!");
    run.StoredLevel = Settings::GetInt(Level::Key, -1);
    return run;
}

TEST(MatchFractions, TheLastSideStandingWinsAndEachHumanSeesTheirOwnEnd) {
    const MatchRun first = Play(TwoHumans(0));
    const MatchRun second = Play(TwoHumans(1));
    const MatchRun judge = Play(TwoHumans(-1));
    // Every machine plays the same battle whoever it is for.
    EXPECT_EQ(second.Hash, first.Hash);
    EXPECT_EQ(judge.Hash, first.Hash);
    ASSERT_EQ(first.Winner, 0);
    // A whole battle, not an opening decided at once.
    EXPECT_GT(first.Seconds, 10) << "ended after " << first.Seconds << " s";
    EXPECT_EQ(second.Winner, 0);
    // The idle human goes out first and watches; the match goes on to the end.
    ASSERT_FALSE(first.OutOrder.empty());
    EXPECT_EQ(first.OutOrder.front(), 1);
    EXPECT_TRUE(first.Won && !first.Lost);
    EXPECT_TRUE(second.Lost && !second.Won);
    EXPECT_TRUE(judge.Lost && !judge.Won); // nobody plays on the judge's machine
    // No level counter moves online.
    EXPECT_EQ(first.StoredLevel, -1);
}

TEST(MatchFractions, HumansStartAlikeAndOnlyComputersGetAgents) {
    const MatchRun run = Play(TwoHumans(0));
    // Both humans start as unupgraded players, whatever the request brought.
    EXPECT_EQ(run.Starts[0], 10);
    EXPECT_EQ(run.Starts[1], 10);
    EXPECT_EQ(run.Agents, std::vector<int>{2});
}

// With a single human the player's rules hold as before: the request's upgrades apply, and fraction 1
// is a computer.
TEST(MatchFractions, OneHumanKeepsThePlayersRules) {
    BattleRequest request = TwoHumans(0);
    request.Humans = 1;
    request.Online = false;
    request.StartUnits = 40;
    request.Bound();
    const MatchRun run = Play(request);
    EXPECT_EQ(run.Starts[0], 40);
    EXPECT_EQ(run.Agents, (std::vector<int>{1, 2}));
    EXPECT_EQ(run.Winner, GameManager::NoWinner);
}

} // namespace
} // namespace fb
