/*
 * Checks which nodes computer opponents attack and when they take their turns. The agent tests
 * load a battle, assign owners, and call an agent directly many times with equalised unit counts,
 * gathering the names of the targets it picks. The turn tests leave the agents to the real routine
 * and watch attack triggers against game time. Targets are picked with a seeded random source, so
 * sets of names are compared, not single picks.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/storage/Stores.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/progress/Level.hpp"

namespace fb {
namespace {

// The defaults let every attack through, so a test names just the limit it is about.
struct Balance {
    float Aggression = 1, ToPlayer = 1;
    bool CanKillPlayer = true;
};

// The fixture map (West, Middle, East, North, South) with the given owners; the opponents are driven by
// hand through their agents, so the turn routine stays in its opening pause.
class AgentTest : public ::testing::Test {
protected:
    // Entries of starts are region indices, one for each fraction: {0, 2} puts the player,
    // fraction 0, in West and fraction 1 in East. The owners map is applied on top after loading
    // and may overrule this.
    void Start(const std::map<std::string, int>& owners, Balance b, std::vector<int> starts = {0, 2}) {
        BattleData data = test::FixtureData();
        data.Levels.Stages[0].FractionPosition = std::move(starts);
        auto& balance = data.Balance.Levels[0];
        balance.EnemyAggression = b.Aggression;
        balance.EnemyToPlayerAggression = b.ToPlayer;
        balance.CanKillPlayer = b.CanKillPlayer;
        // The data is captured by copy because the registered builder stays with the world after
        // this function and its locals are gone.
        engine.GetWorld().RegisterScene(
            "Battle", [&, data](World& w) { gm = BuildBattle(w, data.Tuning, data.RequestFor(1)); });
        engine.GetWorld().LoadSceneNow("Battle");
        engine.RunFrames(1);
        for (const auto& [name, fraction] : owners) {
            test::NodeNamed(*gm, name)->SetFraction(fraction);
        }
        // Nodes were handed over directly above, so the counts per fraction are renewed before an
        // agent is asked to move.
        gm->UpdateFractionStats();
        ai = engine.GetWorld().FindObjectOfType<AiController>();
    }
    // Every node holds `count`, so each move sends one unit; returns the target's name, or "" for none.
    std::string Move(int fraction, int count = 2, int sourceCount = 2,
                     AiStrategy strategy = AiStrategy::None) {
        std::vector<INode*> own, all;
        for (Node* node : gm->Nodes()) {
            // Counts are reset on every call, so units sent by earlier moves don't influence this
            // one.
            node->SetUnitCount(node->Fraction() == fraction ? sourceCount : count);
            all.push_back(node);
            if (node->Fraction() == fraction) {
                own.push_back(node);
            }
        }
        // The pool index tells whether a unit was sent: if it is the same after the move, the
        // agent did nothing.
        int before = PoolUnits::Instance()->LastCall();
        // A new agent is built for each move, so nothing kept in the agent object itself carries
        // over.
        Agent(fraction, *ai, strategy).AgentBehaviorProcess(own, all);
        engine.RunFrames(1);
        if (PoolUnits::Instance()->LastCall() == before) {
            return "";
        }
        Unit* unit = PoolUnits::Instance()->UnitAt(PoolUnits::Instance()->LastCall());
        std::string target = unit->Target() ? unit->Target()->Object().Name() : "?";
        // The unit is taken out before it can arrive, otherwise it could change a node's count or
        // owner during the following moves.
        unit->Object().SetActive(false);
        return target;
    }
    // Collects the distinct targets of repeated moves. Moves without a target are left out of the
    // set, and are counted when idle is given.
    std::set<std::string> Targets(int fraction, int moves, int* idle = nullptr) {
        std::set<std::string> seen;
        for (int i = 0; i < moves; ++i) {
            std::string t = Move(fraction);
            if (t.empty() && idle) {
                ++*idle;
            } else if (!t.empty()) {
                seen.insert(t);
            }
        }
        return seen;
    }
    // Declared before the engine, which needs its path, and therefore destroyed after it.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 9}};
    GameManager* gm = nullptr;
    AiController* ai = nullptr;
};

TEST_F(AgentTest, PlayersLastNodeIsSparedUnlessTheLevelMayKill) {
    struct Case {
        bool CanKill;
        int PlayerNodes;
        bool MayHitWest;
    };
    const Case cases[] = {{false, 1, false}, {true, 1, true}, {false, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("CanKillPlayer " + std::to_string(c.CanKill) + ", player nodes " +
                     std::to_string(c.PlayerNodes));
        std::map<std::string, int> owners;
        // A second player node means that West is no longer the last one and may be attacked even
        // when the level forbids killing the player.
        if (c.PlayerNodes == 2) {
            owners["South"] = 0;
        }
        Start(owners, {1, 1, c.CanKill});
        // 80 moves give each allowed target ample chance to be picked at least once, so a missing
        // name means it is excluded.
        std::set<std::string> seen = Targets(1, 80);
        EXPECT_EQ(seen.count("West") == 1, c.MayHitWest);
        EXPECT_EQ(seen.count("East"), 0u) << "never its own source";
        EXPECT_TRUE(seen.count("Middle") && seen.count("North")) << "neutral nodes stay targets";
    }
}

TEST_F(AgentTest, NoPlayerNodeMeansNoMove) {
    // West, the player's single start node, goes to fraction 2, which leaves the player without
    // nodes.
    Start({{"West", 2}}, {});
    EXPECT_TRUE(Targets(1, 20).empty());
}

TEST_F(AgentTest, AggressionZeroAndOneSplitPlayerAndOtherTargets) {
    // Aggression 0 refuses neutral targets and player aggression 1 accepts the player's nodes, so
    // some moves end idle and the rest go to West or South.
    Start({{"South", 0}}, {0, 1, true});
    int idle = 0;
    std::set<std::string> seen = Targets(1, 60, &idle);
    EXPECT_EQ(seen, (std::set<std::string>{"West", "South"}));
    EXPECT_GT(idle, 0) << "moves against other nodes are all refused";
}

TEST_F(AgentTest, ASourceNeverAttacksAStrongerNode) {
    Start({}, {});
    for (int i = 0; i < 20; ++i) {
        // Sources hold 5 and all other nodes 6, so no target is weak enough.
        EXPECT_EQ(Move(1, 6, 5), "");
    }
    EXPECT_NE(Targets(1, 5).size(), 0u);
    EXPECT_NE(Move(1, 5, 5), "") << "equal counts may attack";
}

// A plan that hands its turn to the plain move keeps the player's nodes out of it in the opening, and
// plays it as the plain move does afterwards.
TEST_F(AgentTest, APlanInItsOpeningPlaysThePlainMoveButSparesThePlayer) {
    Start({{"South", 0}}, {1, 1, true});
    std::set<std::string> opening;
    for (int i = 0; i < 60; ++i) {
        // Each move runs one frame, so these 60 moves must fit within the opening grace. Idle
        // moves insert an empty name, which the lookups by name below ignore.
        opening.insert(Move(1, 2, 2, AiStrategy::Pressure));
    }
    EXPECT_EQ(opening.count("West") + opening.count("South"), 0u);
    EXPECT_TRUE(opening.count("Middle") && opening.count("North")) << "the plain move's other targets";
    // The wait comes on top of the frames already run, so the opening is over whatever the moves
    // took.
    engine.RunSeconds(StrategyPlanner::OpeningGraceSeconds);
    std::set<std::string> later;
    for (int i = 0; i < 60; ++i) {
        later.insert(Move(1, 2, 2, AiStrategy::Defend));
    }
    EXPECT_TRUE(later.count("West") || later.count("South"));
}

// Whole opponents: the turn routine with three agents in table order 1, 2, 3.
TEST(AiTurns, SecondAgentMovesFirstThenInListOrder) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 4});
    BattleData data = test::FixtureData();
    // Four start regions make one player and three computer fractions. Both aggression values are
    // 1 so that no turn is lost to a refused attack, which would leave a gap in the order.
    data.Levels.Stages[0].FractionPosition = {0, 1, 2, 3};
    data.Balance.Levels[0].EnemyAggression = 1;
    data.Balance.Levels[0].EnemyToPlayerAggression = 1;
    data.Balance.Levels[0].EnemyReaction = 2;
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle",
                                    [&](World& w) { gm = BuildBattle(w, data.Tuning, data.RequestFor(1)); });
    engine.GetWorld().LoadSceneNow("Battle");
    std::map<int, Node*> byFraction;
    for (Node* node : gm->Nodes()) {
        // Neutral nodes share the key -1 and overwrite each other; the check for a positive
        // fraction below skips them and the player.
        byFraction[node->Fraction()] = node;
    }
    ASSERT_EQ(engine.GetWorld().FindObjectOfType<AiController>()->Agents().size(), 3u);
    std::vector<int> order;
    for (auto& [fraction, node] : byFraction) {
        if (fraction > 0) {
            // A plain copy is captured because the loop variable is a reference into the map and,
            // as a structured binding, can't be captured before C++20.
            int f = fraction;
            node->NodeAnimator().OnTrigger = [&order, f](const std::string& t) {
                if (t == "Attack") {
                    order.push_back(f);
                }
            };
        }
    }
    engine.RunSeconds(5.9);
    EXPECT_TRUE(order.empty()) << "the opening pause";
    // Runs from 5.9 s to 10.1 s. With a reaction of 2 that has room for three turns two seconds
    // apart, but not for a fourth.
    engine.RunSeconds(4.2);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST(AiTurns, TutorialLevelWaitsForTheGestureThenMovesAtTheNextTurn) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 4});
    BattleData data = test::FixtureData();
    data.Balance.Levels[0].EnemyAggression = 1;
    data.Balance.Levels[0].EnemyToPlayerAggression = 1;
    data.Balance.Levels[0].EnemyReaction = 2;
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle",
                                    [&](World& w) { gm = BuildBattle(w, data.Tuning, data.RequestFor(0)); });
    engine.GetWorld().LoadSceneNow("Battle");
    Node* east = test::NodeNamed(*gm, "East");
    // Well past the 10.1 s in which the test above sees all three agents attack, so the silence
    // comes from the tutorial and not from the opening pause.
    engine.RunSeconds(12);
    EXPECT_EQ(east->NodeAnimator().TriggerCount("Attack"), 0);
    EXPECT_GT(east->UnitCount(), 10) << "it grows meanwhile";
    gm->FinishTutorial(); // what the tutorial hand does on the first gesture
    // Slightly longer than the reaction of 2, so one turn fits and a second does not.
    engine.RunSeconds(2.1);
    EXPECT_EQ(east->NodeAnimator().TriggerCount("Attack"), 1);
}

} // namespace
} // namespace fb
