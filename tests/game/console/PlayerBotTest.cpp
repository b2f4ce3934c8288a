#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/PlayerCommands.hpp"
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
    // "From>To", or "From+Via...>To" for a gathering drag.
    std::vector<std::string> MovesOf(BotKind kind, SeededRandom* random = nullptr) {
        std::vector<std::string> out;
        for (const BotMove& move : PlayerBot::Decide(kind, gm->Nodes(), 0, random)) {
            std::string text = move.From->Object().Name();
            for (const Node* via : move.Via) {
                text += "+" + via->Object().Name();
            }
            out.push_back(text + ">" + move.To->Object().Name());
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

TEST_F(PlayerBotTest, ExpertGathersWhatATakeNeedsAndSavesANodeUnderAttackFirst) {
    // No node of the player's takes East's 25 alone (it grows on the way); West and Middle together do,
    // the drag starting at the farther one and sweeping the nearer up. The tiny North and South are
    // computer-free neutrals it could take with one node: still, a computer's node counts for more.
    Set("West", 0, 20);
    Set("Middle", 0, 15);
    Set("East", 1, 25);
    Set("North", -1, 30);
    Set("South", -1, 30);
    EXPECT_EQ(MovesOf(BotKind::Expert), (Moves{"West+Middle>East"}));
    // Nothing it can take: it holds (nobody is full, so nobody moves to the front).
    Set("East", 1, 45);
    Set("North", -1, 40);
    Set("South", -1, 40);
    EXPECT_EQ(MovesOf(BotKind::Expert), (Moves{}));
    // East sends at Middle: once more is flying at Middle than it holds, West comes to its help.
    Set("West", 0, 30);
    Set("Middle", 0, 5);
    N("East")->SendUnitsTo(*N("Middle"));
    engine.RunSeconds(0.6);
    ASSERT_EQ(N("Middle")->Fraction(), 0);
    EXPECT_EQ(MovesOf(BotKind::Expert), (Moves{"West>Middle"}));
}

TEST_F(PlayerBotTest, CasualDragsFromItsFullestNodeToAWeakerNeighbourAndSometimesMisjudges) {
    Set("West", 0, 30);
    Set("Middle", 0, 5);
    Set("East", 1, 40);
    Set("North", -1, 10);
    Set("South", -1, 12);
    std::map<std::string, int> seen;
    SeededRandom random(5);
    for (int i = 0; i < 200; ++i) {
        for (const std::string& move : MovesOf(BotKind::Casual, &random)) {
            ++seen[move];
        }
    }
    // Mostly from West, the fullest, to North, the weakest it can beat; now and then the other node
    // (too small to be stocked, so never Middle); never at East, which it cannot beat, unless it misreads
    // it as weaker (40 seen as 24, still not less than 29: never).
    EXPECT_GT(seen["West>North"], 100);
    EXPECT_EQ(seen.count("Middle>North") + seen.count("Middle>South"), 0u);
    EXPECT_EQ(seen.count("West>East"), 0u);
    // A misread 12 looks weaker than a true 10 now and then.
    EXPECT_GT(seen["West>South"], 0);
    // The same generator state plays the same.
    SeededRandom a(9), b(9);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(MovesOf(BotKind::Casual, &a), MovesOf(BotKind::Casual, &b));
    }
}

TEST(PlayerBotNames, RoundTripAndUnknown) {
    for (BotKind kind :
         {BotKind::Idle, BotKind::Greedy, BotKind::Cautious, BotKind::Casual, BotKind::Expert}) {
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

namespace fb {
namespace {

// With the gathering input the expert's sweeps reach the battle as one command from several nodes, as a
// player's gathering drag does; it wins the fixture battle, and a repeat of the seed plays the same.
TEST(PlayerBotGathering, ExpertSendsGatheredNodesAsOneCommandAndRepeats) {
    auto play = [](std::vector<std::string>& commands) {
        test::TempDir dir;
        Engine engine({.DataDir = dir.Path(), .Seed = 12});
        GameManager* gm = nullptr;
        engine.GetWorld().RegisterScene("Battle", [&](World& w) {
            gm = BuildBattle(w, {}, test::FixtureRequest(1), {}, DragInput::Gather);
        });
        engine.GetWorld().LoadSceneNow("Battle");
        PlayerCommands::Current().Given = [&](const BattleCommand& c) { commands.push_back(c.ToText()); };
        PlayerBot::Create(engine.GetWorld(), BotKind::Expert);
        for (int second = 0; second < 600 && !gm->IsStageEnd(); ++second) {
            engine.RunSeconds(1);
        }
        PlayerCommands::Current().Given = nullptr;
        return gm->IsStageEnd() && gm->IsStageWon();
    };
    std::vector<std::string> first, second;
    EXPECT_TRUE(play(first));
    EXPECT_TRUE(play(second));
    EXPECT_EQ(first, second);
    bool gathered = false;
    for (const std::string& c : first) {
        std::optional<BattleCommand> command = BattleCommand::Parse(c);
        gathered = gathered || (command && command->From.size() > 1);
    }
    EXPECT_TRUE(gathered) << "some command sends from several nodes";
}

} // namespace
} // namespace fb
