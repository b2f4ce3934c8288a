#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/console/PlayerBot.hpp"

namespace fb {
namespace {

using Moves = std::vector<std::string>;

// The fixture's five nodes (West, Middle, East, North, South) with owners and counts set by each case.
class PlayerBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetWorld().RegisterScene(
            "Battle", [this](World& w) { gm = BuildBattle(w, {}, test::FixtureRequest()); });
        engine.GetWorld().LoadSceneNow("Battle");
        engine.RunFrames(1);
    }
    Node* N(const std::string& name) { return test::NodeNamed(*gm, name); }
    void Set(const std::string& name, int fraction, int count) {
        N(name)->SetFraction(fraction);
        N(name)->SetUnitCount(count);
    }
    std::vector<std::string> MovesOf(BotKind kind) {
        std::vector<std::string> out;
        for (const BotMove& move : PlayerBot::Decide(kind, gm->Nodes())) {
            out.push_back(move.From->Object().Name() + ">" + move.To->Object().Name());
        }
        return out;
    }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 7}};
    GameManager* gm = nullptr;
};

TEST_F(PlayerBotTest, DecisionsFollowEachBotsRule) {
    struct Case {
        const char* Name;
        BotKind Kind;
        // West, Middle, East, North, South as {fraction, count}
        std::vector<std::pair<int, int>> Board;
        Moves Expected;
    };
    const std::vector<Case> cases = {
        {"idle never moves", BotKind::Idle, {{0, 40}, {-1, 1}, {1, 5}, {-1, 3}, {-1, 3}}, {}},
        {"greedy: only nodes at the threshold send, all to the weakest other node",
         BotKind::Greedy,
         {{0, 15}, {0, 14}, {1, 4}, {-1, 2}, {0, 30}},
         {"West>North", "South>North"}},
        {"greedy: equal weakest nodes resolve to the first in stage order",
         BotKind::Greedy,
         {{0, 20}, {-1, 3}, {1, 3}, {-1, 3}, {-1, 9}},
         {"West>Middle"}},
        {"greedy: nothing left to take", BotKind::Greedy, {{0, 20}, {0, 20}, {0, 1}, {0, 1}, {0, 1}}, {}},
        {"cautious: a node facing a computer it cannot take holds",
         BotKind::Cautious,
         {{0, 10}, {1, 12}, {-1, 1}, {-1, 1}, {-1, 1}},
         {}},
        {"cautious: a node facing a computer attacks only that computer",
         BotKind::Cautious,
         {{0, 30}, {1, 12}, {-1, 1}, {-1, 1}, {-1, 1}},
         {"West>Middle"}},
    };
    for (const Case& c : cases) {
        const char* names[] = {"West", "Middle", "East", "North", "South"};
        for (int i = 0; i < 5; ++i) {
            Set(names[i], c.Board[std::size_t(i)].first, c.Board[std::size_t(i)].second);
        }
        EXPECT_EQ(MovesOf(c.Kind), c.Expected) << c.Name;
    }
}

TEST_F(PlayerBotTest, CautiousReinforcesTheFrontierInDangerFromASafeNode) {
    // West's nearest three are Middle, North and South: no computer, and nothing weak enough to take,
    // so it feeds Middle, which East outnumbers; Middle itself holds.
    Set("West", 0, 9);
    Set("Middle", 0, 3);
    Set("East", 1, 20);
    Set("North", -1, 50);
    Set("South", -1, 50);
    EXPECT_EQ(MovesOf(BotKind::Cautious), (Moves{"West>Middle"}));
}

TEST(PlayerBotNames, RoundTripAndUnknown) {
    for (BotKind kind : {BotKind::Idle, BotKind::Greedy, BotKind::Cautious}) {
        EXPECT_EQ(BotKindFromName(BotKindName(kind)), kind);
    }
    EXPECT_FALSE(BotKindFromName("Greedy"));
    EXPECT_FALSE(BotKindFromName(""));
}

// The bot plays through the pointer, as a player's drags do, and reports how the battle ended.
TEST_F(PlayerBotTest, GreedyWinsTheFixtureBattleThroughThePointerAndReportsIt) {
    LogCapture log;
    PlayerBot::Create(engine.GetWorld(), BotKind::Greedy);
    for (int second = 0; second < 600 && !gm->IsStageEnd(); ++second) {
        engine.RunSeconds(1);
    }
    ASSERT_TRUE(gm->IsStageEnd());
    EXPECT_TRUE(log.Contains("Win!"));
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("Bot greedy: level 1 won after "));
    // The same line carries the player's strength: the winner still holds units, never more than its peak.
    int peak = -1, final = -1;
    for (const auto& [level, line] : log.Lines()) {
        std::size_t at = line.find(" s, units peak ");
        if (line.starts_with("Bot greedy:") && at != std::string::npos) {
            std::sscanf(line.c_str() + at, " s, units peak %d final %d", &peak, &final);
        }
    }
    EXPECT_GT(final, 0);
    EXPECT_GE(peak, final);
}

} // namespace
} // namespace fb
