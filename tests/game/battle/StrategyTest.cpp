#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/AiStrategy.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/BattleSight.hpp"

namespace fb {
namespace {

// A board on a line of places 1 apart (x = place); each node {fraction, count, cap}, and the units
// flying at it by fraction.
struct Spot {
    int Fraction, Count, Max = 50;
    std::map<int, int> Incoming = {};
};
BattleSight Board(const std::vector<Spot>& spots, std::vector<Vec2> at = {}) {
    BattleSight sight;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Vec2 place = i < at.size() ? at[i] : Vec2{float(i), 0};
        sight.Nodes.push_back(
            {nullptr, spots[i].Fraction, spots[i].Count, spots[i].Max, place, spots[i].Incoming});
    }
    return sight;
}

StrategyTurn Turn(double seconds = StrategyPlanner::OpeningGraceSeconds, float aggression = 1,
                  float toPlayer = 1) {
    return {1, true, seconds, aggression, toPlayer};
}

std::vector<StrategySend> Plan(AiStrategy s, const StrategyTurn& turn, const BattleSight& sight) {
    StrategyMemory memory;
    return StrategyPlanner::Plan(s, turn, sight, memory);
}

TEST(Strategy, GatherSendsFromSeveralNodesAtOnceAtTheCheapestTake) {
    Random::InitState(3);
    // No single node of fraction 1 takes the neutral 25 (or anything else), two together do.
    BattleSight sight = Board({{1, 15}, {1, 16}, {-1, 25, 25}, {0, 40}});
    auto sends = Plan(AiStrategy::Gather, Turn(), sight);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Target, 2);
    EXPECT_EQ(sends[0].From, (std::vector<int>{1, 0})) << "the nearest first";
    // What it lands takes the target with what the target grows on the way.
    EXPECT_GE(sight.Sendable(sends[0].From), sight.NeedToTake(2, 1, sight.TravelSeconds(0, 2)));
}

TEST(Strategy, DefendReinforcesTheNodeThatUnitsInFlightWouldTake) {
    Random::InitState(3);
    // Node 1 holds 6 with 12 player units on the way; nodes 3 and 4 are safe (far from the player).
    std::vector<Vec2> at = {{0, 0}, {1, 0}, {5, 0}, {6, 0}, {7, 0}};
    BattleSight sight = Board({{0, 5}, {1, 6, 50, {{0, 12}}}, {-1, 10, 10}, {1, 10}, {1, 20}}, at);
    auto sends = Plan(AiStrategy::Defend, Turn(), sight);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Target, 1);
    EXPECT_EQ(sends[0].From, (std::vector<int>{3})) << "the nearest helper covers the 7 missing";
    // The same board a moment later, help already flying: nothing more is needed, so it presses (early
    // on, that is the plain move).
    sight.Nodes[1].Incoming[1] = 9;
    StrategyMemory memory;
    EXPECT_TRUE(StrategyPlanner::Plan(AiStrategy::Defend, Turn(), sight, memory).empty());
    EXPECT_TRUE(memory.PlainMove);
}

TEST(Strategy, AmbushWaitsUntilAPlayerNodeIsEmptiedThenStrikes) {
    Random::InitState(3);
    StrategyMemory memory;
    // The player's 40 is too strong, and the neutral is out of reach: it waits.
    BattleSight sight = Board({{1, 20}, {0, 40}, {-1, 50, 50}});
    EXPECT_TRUE(StrategyPlanner::Plan(AiStrategy::Ambush, Turn(), sight, memory).empty());
    // The player has sent most of it away: it strikes at once, whatever its aggression.
    sight.Nodes[1].Count = 12;
    auto sends = StrategyPlanner::Plan(AiStrategy::Ambush, Turn(60, 0, 0), sight, memory);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Target, 1);
}

TEST(Strategy, NoPlanSendsAtThePlayerInTheOpening) {
    // The player's node is the only target (the neutral is out of reach): the gathering plans wait
    // until the opening is over, then go for it.
    BattleSight sight = Board({{1, 30}, {1, 30}, {0, 3}, {-1, 90, 90}});
    for (AiStrategy s : {AiStrategy::Gather, AiStrategy::Ambush}) {
        Random::InitState(1);
        EXPECT_TRUE(Plan(s, Turn(StrategyPlanner::OpeningGraceSeconds - 0.5), sight).empty())
            << AiStrategyName(s);
        auto later = Plan(s, Turn(StrategyPlanner::OpeningGraceSeconds), sight);
        ASSERT_EQ(later.size(), 1u) << AiStrategyName(s);
        EXPECT_EQ(later[0].Target, 2) << AiStrategyName(s);
    }
}

TEST(Strategy, PressureTurnsOnThePlayerAsTheBattleGoesOn) {
    // Both sides full: the computer's three 50s face the player's 50 and a neutral it could take.
    BattleSight sight =
        Board({{1, 50}, {1, 50}, {1, 50}, {0, 50}, {-1, 10, 10}}, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {-1, 1}});
    auto strikes = [&](double seconds) {
        Random::InitState(5);
        int hits = 0;
        for (int i = 0; i < 40; ++i) {
            StrategyMemory memory;
            auto sends = StrategyPlanner::Plan(AiStrategy::Pressure, Turn(seconds, 1, 1), sight, memory);
            // A turn is either a gathered strike at the player, or the plain move's.
            EXPECT_NE(sends.empty(), !memory.PlainMove);
            for (const StrategySend& send : sends) {
                hits += send.Target == 3;
                EXPECT_GE(send.From.size(), 2u);
                EXPECT_GE(sight.Sendable(send.From), sight.NeedToTake(send.Target, 1, 2));
            }
        }
        return hits;
    };
    const double start = StrategyPlanner::PressureStartSeconds, ramp = StrategyPlanner::PressureRampSeconds;
    EXPECT_EQ(strikes(start), 0) << "until then only the plain move";
    int middle = strikes(start + ramp / 2);
    EXPECT_GT(middle, 10);
    EXPECT_LT(middle, 30);
    EXPECT_EQ(strikes(start + ramp), 40) << "later every turn strikes";

    // A stall: the computer's one full node faces the player's full ones and can take nothing; it
    // strikes the nearest anyway, with what it has.
    BattleSight stall = Board({{0, 50}, {1, 50}, {0, 50}, {0, 50}}, {{0, 0}, {1, 0}, {1.5f, 0}, {3, 0}});
    StrategyMemory memory;
    auto sends = StrategyPlanner::Plan(AiStrategy::Pressure, Turn(start + ramp), stall, memory);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].From, (std::vector<int>{1}));
    EXPECT_EQ(sends[0].Target, 2);
    // Not full yet: it grows on.
    stall.Nodes[1].Count = 40;
    EXPECT_TRUE(StrategyPlanner::Plan(AiStrategy::Pressure, Turn(start + ramp), stall, memory).empty());
}

// Whatever the board: a plan only sends its own nodes, each once, never at itself, at a node that is
// not its own (but for a reinforcement), and spares the player's nodes when the level says so; so it
// lands no more than its nodes hold.
TEST(Strategy, EveryPlanSendsOnlyWhatItsNodesHold) {
    SeededRandom boards(11);
    for (AiStrategy s : {AiStrategy::Gather, AiStrategy::Defend, AiStrategy::Ambush, AiStrategy::Pressure}) {
        Random::InitState(17);
        StrategyMemory memory;
        for (int round = 0; round < 200; ++round) {
            std::vector<Spot> spots;
            std::vector<Vec2> at;
            int nodes = boards.Next(2, 9);
            for (int i = 0; i < nodes; ++i) {
                int fraction = boards.Next(-1, 3);
                std::map<int, int> incoming;
                if (boards.Next(3) == 0) {
                    incoming[boards.Next(0, 3)] = boards.Next(1, 30);
                }
                spots.push_back({fraction, boards.Next(1, 60), fraction < 0 ? 10 : 50, incoming});
                at.push_back({boards.Value() * 4, boards.Value() * 4});
            }
            BattleSight sight = Board(spots, at);
            StrategyTurn turn{1, boards.Next(2) == 0, boards.Value() * 200.0, boards.Value(), boards.Value()};
            std::map<int, int> used;
            for (const StrategySend& send : StrategyPlanner::Plan(s, turn, sight, memory)) {
                ASSERT_GE(send.Target, 0);
                const NodeSight& target = sight.Nodes[std::size_t(send.Target)];
                EXPECT_TRUE(target.Fraction != 1 || s == AiStrategy::Defend) << AiStrategyName(s);
                EXPECT_TRUE(turn.MayHitPlayer || target.Fraction != 0) << AiStrategyName(s);
                for (int from : send.From) {
                    EXPECT_EQ(sight.Nodes[std::size_t(from)].Fraction, 1) << AiStrategyName(s);
                    EXPECT_NE(from, send.Target) << AiStrategyName(s);
                    EXPECT_EQ(++used[from], 1) << AiStrategyName(s) << ": a node sends once a turn";
                }
            }
        }
    }
}

TEST(Strategy, NamesRoundTripAndRecordsNameOneForAllOrOneEach) {
    for (AiStrategy s : {AiStrategy::None, AiStrategy::Gather, AiStrategy::Defend, AiStrategy::Ambush,
                         AiStrategy::Pressure}) {
        EXPECT_EQ(AiStrategyFromName(AiStrategyName(s)), s);
    }
    EXPECT_FALSE(AiStrategyFromName("Gather"));

    BalanceSave balance;
    std::string error;
    ASSERT_TRUE(StageCatalog::ParseBalance(R"({"levels": [
        {"EnemyAgression": 0.5},
        {"Strategy": "pressure"},
        {"Strategy": "gather", "Strategies": ["defend", "ambush"]}]})",
                                           balance, &error))
        << error;
    EXPECT_FALSE(balance.Levels[0].HasStrategy());
    EXPECT_EQ(balance.Levels[0].StrategyFor(1), AiStrategy::None);
    EXPECT_EQ(balance.Levels[1].StrategyFor(3), AiStrategy::Pressure);
    const LevelBalanceSave& each = balance.Levels[2];
    EXPECT_EQ(each.StrategyFor(1), AiStrategy::Defend);
    EXPECT_EQ(each.StrategyFor(2), AiStrategy::Ambush);
    EXPECT_EQ(each.StrategyFor(3), AiStrategy::Gather) << "past the list: the record's one for all";

    // An unknown name is a problem of the file and plays the plain move; the record keeps its place.
    EXPECT_FALSE(StageCatalog::ParseBalance(R"({"levels": [{"Strategy": "sneaky"}, {"Strategy": "defend"}]})",
                                            balance, &error));
    EXPECT_NE(error.find("unknown strategy \"sneaky\""), std::string::npos) << error;
    EXPECT_EQ(balance.Levels[0].Strategy, AiStrategy::None);
    EXPECT_EQ(balance.Levels[1].Strategy, AiStrategy::Defend);
}

// The plans' numbers come from the record: a record that moves them moves the plans' defining moves,
// and one that leaves them plays the defaults.
TEST(Strategy, KnobsOfTheRecordMoveThePlans) {
    BalanceSave balance;
    std::string error;
    ASSERT_TRUE(StageCatalog::ParseBalance(R"({"levels": [
        {"Strategy": "pressure"},
        {"Strategy": "pressure", "OpeningGraceSeconds": 0, "PressureStartSeconds": 5, "PressureRampSeconds": 0,
         "MostSenders": 1, "PressureSenders": 2, "EmptiedCount": 12, "EmptiedDrop": 30, "HelperCount": 9}]})",
                                           balance, &error))
        << error;
    EXPECT_EQ(balance.Levels[0].Knobs, StrategyKnobs{});
    const StrategyKnobs knobs = balance.Levels[1].Knobs;
    auto turn = [&](double seconds) {
        StrategyTurn t = Turn(seconds);
        t.Knobs = knobs;
        return t;
    };
    // No opening grace: a gather goes for the player's weak node at once, with one sender only.
    BattleSight open = Board({{1, 30}, {1, 30}, {0, 3}, {-1, 90, 90}});
    Random::InitState(1);
    std::vector<StrategySend> sends = Plan(AiStrategy::Gather, turn(1), open);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Target, 2);
    EXPECT_EQ(sends[0].From.size(), 1u);
    // The pressure strikes every turn from 5 s on, gathering at most two.
    BattleSight full =
        Board({{1, 50}, {1, 50}, {1, 50}, {0, 50}, {-1, 10, 10}}, {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {-1, 1}});
    for (int i = 0; i < 10; ++i) {
        StrategyMemory memory;
        sends = StrategyPlanner::Plan(AiStrategy::Pressure, turn(5), full, memory);
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_EQ(sends[0].Target, 3);
        EXPECT_LE(sends[0].From.size(), 2u);
    }
    // An ambush counts 12 as emptied.
    BattleSight ambush = Board({{1, 20}, {0, 12}, {-1, 50, 50}});
    StrategyMemory memory;
    sends = StrategyPlanner::Plan(AiStrategy::Ambush, turn(60), ambush, memory);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Target, 1);
    // A node holding 8 helps a threatened one by default, but not when helpers need 9.
    std::vector<Vec2> at = {{0, 0}, {1, 0}, {5, 0}, {6, 0}};
    BattleSight defend = Board({{0, 5}, {1, 6, 50, {{0, 12}}}, {-1, 10, 10}, {1, 8}}, at);
    sends = Plan(AiStrategy::Defend, Turn(), defend);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Target, 1);
    StrategyMemory defended;
    EXPECT_TRUE(StrategyPlanner::Plan(AiStrategy::Defend, turn(1), defend, defended).empty());
    EXPECT_TRUE(defended.PlainMove);
}

// In a battle: each computer fraction plays its own plan, and the gathering one's move sends from
// several of its nodes in the same turn.
TEST(Strategy, FractionsOfOneMapPlayTheirOwnPlansAndAGatherSendsFromSeveralNodes) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 4});
    BattleData data = test::FixtureData();
    data.Levels.Stages[0].FractionPosition = {0, 1, 3};
    auto& balance = data.Balance.Levels[0];
    balance.EnemyAggression = 1;
    balance.Strategies = {AiStrategy::Gather, AiStrategy::Defend};
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle",
                                    [&](World& w) { gm = BuildBattle(w, data.Tuning, data.RequestFor(1)); });
    engine.GetWorld().LoadSceneNow("Battle");
    engine.RunFrames(1);
    auto* ai = engine.GetWorld().FindObjectOfType<AiController>();
    ASSERT_EQ(ai->Agents().size(), 2u);
    EXPECT_EQ(ai->Agents()[0].Strategy(), AiStrategy::Gather);
    EXPECT_EQ(ai->Agents()[1].Strategy(), AiStrategy::Defend);

    // Fraction 1 holds Middle and East with 12 each; the only nodes left are the player's West (30),
    // fraction 2's North (30) and a neutral South of 15 that neither of its nodes takes alone.
    Node* middle = test::NodeNamed(*gm, "Middle");
    Node* east = test::NodeNamed(*gm, "East");
    Node* south = test::NodeNamed(*gm, "South");
    east->SetFraction(1);
    for (auto [node, count] : {std::pair{test::NodeNamed(*gm, "West"), 30},
                               {middle, 12},
                               {east, 12},
                               {test::NodeNamed(*gm, "North"), 30},
                               {south, 15}}) {
        node->SetUnitCount(count);
    }
    south->SetMaxUnit(15);
    gm->UpdateFractionStats();
    std::vector<INode*> own{middle, east}, all;
    for (Node* node : gm->Nodes()) {
        all.push_back(node);
    }
    Agent(1, *ai, AiStrategy::Gather).AgentBehaviorProcess(own, all);
    engine.RunSeconds(1.5);
    EXPECT_EQ(middle->UnitCount(), 1);
    EXPECT_EQ(east->UnitCount(), 1);
    engine.RunSeconds(3);
    EXPECT_EQ(south->Fraction(), 1) << "the two sends together took it";
}

// A fraction with a plan that loses every node sits its turns out and plays again once it holds a node;
// without a plan it leaves for good (the plain rule, in the turn tests).
TEST(Strategy, APlannedFractionWithNoNodeSitsOutAndComesBack) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 4});
    BattleData data = test::FixtureData();
    auto& balance = data.Balance.Levels[0];
    balance.EnemyAggression = 1;
    balance.EnemyReaction = 1;
    balance.Strategy = AiStrategy::Pressure;
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle",
                                    [&](World& w) { gm = BuildBattle(w, data.Tuning, data.RequestFor(1)); });
    engine.GetWorld().LoadSceneNow("Battle");
    auto* ai = engine.GetWorld().FindObjectOfType<AiController>();
    Node* middle = test::NodeNamed(*gm, "Middle");
    Node* east = test::NodeNamed(*gm, "East");
    ASSERT_EQ(east->Fraction(), 1);
    east->SetFraction(-1);
    gm->UpdateFractionStats();
    engine.RunSeconds(9);
    EXPECT_EQ(ai->Agents().size(), 1u) << "still there";
    middle->SetFraction(1);
    middle->SetUnitCount(40);
    gm->UpdateFractionStats();
    engine.RunSeconds(3);
    EXPECT_GT(middle->NodeAnimator().TriggerCount("Attack"), 0) << "its new node plays";
}

} // namespace
} // namespace fb
