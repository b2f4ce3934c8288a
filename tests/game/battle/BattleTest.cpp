/*
 * Plays battles in a headless engine from loading to the outcome. The fixture builds the scene
 * from test data, and tests then change node owners, inject pointer input or let the computers
 * play, and read the result from nodes, log lines, saved settings and analytics events. Whole
 * battles are also run twice with one seed and compared by a hash of the final map.
 */
#include <gtest/gtest.h>

#include "support/AnalyticsLines.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/progress/Level.hpp"
#include "platform/EventsService.hpp"

namespace fb {
namespace {

class BattleTest : public ::testing::Test {
protected:
    // Loads level 0, the tutorial level, where computers don't send units before the gesture; a
    // test can therefore let time pass without being attacked.
    GameManager* Start(BattleData data, float startUnits = 10) {
        BattleRequest request = data.RequestFor(0);
        request.StartUnits = startUnits;
        // Data and request are captured by copy since the builder outlives this call; gm is
        // reached through the fixture and is set when the scene is built.
        engine.GetWorld().RegisterScene(
            "Battle", [&, data, request](World& w) { gm = BuildBattle(w, data.Tuning, request); });
        engine.GetWorld().LoadSceneNow("Battle");
        engine.RunFrames(1);
        return gm;
    }
    std::vector<nlohmann::json> Events() {
        // Sends what is buffered and then returns the whole log since the start of the test, not
        // just the new lines.
        EventsService::SendEventsBuffer();
        return test::AnalyticsLines(dir.Path(), "events");
    }
    static nlohmann::json Param(const nlohmann::json& event, const std::string& name) {
        for (const auto& p : event["params"]) {
            if (p["name"] == name) {
                return p;
            }
        }
        // A missing parameter gives a null value. Indexing it yields null again, so the caller's
        // comparison fails with a message instead of throwing.
        return {};
    }
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 7}};
    GameManager* gm = nullptr;
};

TEST_F(BattleTest, StartNodesTakenRegionsAndTheFloorOfTen) {
    BattleData data = test::FixtureData();
    // Fractions 0 and 1 both name region 0. The player gets it, fraction 1 moves to a random
    // neutral region, and fraction 2 takes East. Of the five nodes, one is the player's, two are
    // the computers' and two stay neutral.
    data.Levels.Stages[0].FractionPosition = {0, 0, 2};
    // A negative start value would leave the computers with too few units, so they are expected at
    // the floor of 10.
    data.Balance.Levels[0].EnemyStartUnits = -6;
    Start(data, 13);
    int player = 0, computer = 0;
    for (Node* node : gm->Nodes()) {
        if (node->Fraction() == 0) {
            ++player;
            EXPECT_EQ(node->Object().Name(), "West");
            EXPECT_EQ(node->UnitCount(), 13);
        } else if (node->Fraction() > 0) {
            ++computer;
            EXPECT_EQ(node->UnitCount(), 10);
            EXPECT_EQ(node->MaxUnit(), 50);
        } else {
            EXPECT_EQ(node->UnitCount(), 10);
            EXPECT_EQ(node->MaxUnit(), 10);
        }
    }
    EXPECT_EQ(player, 1);
    EXPECT_EQ(computer, 2) << "fraction 1 named the player's region and got a random neutral one";
    EXPECT_EQ(GameManager::FractionCount().at(-1), 2);
    EXPECT_TRUE(gm->HasTutorTarget);
    EXPECT_EQ(gm->TutorEnd, test::NodeNamed(*gm, "Middle")->WorldPosition());
}

// A region whose stage file gives it "units" is a stronghold: its node starts neutral with that count
// and grows back to it, not to 10; the regions without the key keep 10 and 10.
TEST_F(BattleTest, AStrongholdStartsNeutralWithItsOwnCountAndGrowsBackToIt) {
    std::string text = test::ReadFixture("stage_small.json");
    const std::string middle = R"("name": "Middle", "node": [0.0, 0.0],)";
    // Checked first because replace throws when its position is npos, which would hide that the
    // fixture text has changed.
    ASSERT_NE(text.find(middle), std::string::npos);
    text.replace(text.find(middle), middle.size(), middle + R"( "units": 30,)");
    BattleData data = test::FixtureData();
    ASSERT_TRUE(StageCatalog::ParseStage(text, data.Levels.Stages[0], nullptr));
    Start(data);
    Node* stronghold = test::NodeNamed(*gm, "Middle");
    EXPECT_EQ(stronghold->Fraction(), -1);
    EXPECT_EQ(stronghold->UnitCount(), 30);
    EXPECT_EQ(stronghold->MaxUnit(), 30);
    EXPECT_EQ(test::NodeNamed(*gm, "North")->UnitCount(), 10);
    EXPECT_EQ(test::NodeNamed(*gm, "North")->MaxUnit(), 10);
    // Three units below its maximum, the node has 8 s to grow back, and it must stop at exactly
    // 30.
    stronghold->SetUnitCount(27);
    engine.RunSeconds(8);
    EXPECT_EQ(stronghold->UnitCount(), 30);
}

TEST_F(BattleTest, CapturingTheLastComputerNodeWithUnitsInFlightWinsOnTheRecheck) {
    Start(test::FixtureData());
    Node* east = test::NodeNamed(*gm, "East");
    Node* middle = test::NodeNamed(*gm, "Middle");
    // A computer unit in flight towards a neutral node keeps the outcome open.
    IUnit* unit = PoolUnits::GetUnit();
    unit->SetFraction(1);
    unit->MoveTo(*test::NodeNamed(*gm, "North"));
    // Places the unit away from its target so that it is still under way when East falls.
    unit->SetHardPosition({-3, -3, 0});
    unit->Activate();
    LogCapture log;
    // East is the last computer node, but the unit could still capture North, so the win is put
    // off and a recheck is started.
    east->FractionChange(0);
    EXPECT_FALSE(log.Contains("Win!"));
    EXPECT_TRUE(gm->IsRechecking());
    unit->Object().SetActive(false);
    // With the unit gone nothing is left to wait for, and the recheck must find the win within
    // this time. The saved level then goes from 0 to 1.
    engine.RunSeconds(0.45);
    EXPECT_EQ(log.Count("Win!"), 1);
    EXPECT_EQ(Settings::GetInt(Level::Key), 1);
    // Later triggers do nothing.
    middle->FractionChange(1);
    Input::InjectKey(Key::F1);
    engine.RunSeconds(1);
    EXPECT_EQ(log.Count("Win!"), 1);
    EXPECT_FALSE(log.Contains("Lose!"));
    EXPECT_EQ(Settings::GetInt(Level::Key), 1);
}

TEST_F(BattleTest, LosingKeepsTheLevelAndReportsTheResult) {
    bool won = false, lost = false;
    Start(test::FixtureData());
    gm->OnWinEvent.Subscribe([&] { won = true; });
    gm->OnLoseEvent.Subscribe([&] { lost = true; });
    // Lets game time pass so that the reported duration is not simply 0.
    engine.RunSeconds(2.5);
    // West is the player's one node, so giving it to fraction 1 ends the battle as a loss.
    test::NodeNamed(*gm, "West")->FractionChange(1);
    engine.RunSeconds(1);
    EXPECT_TRUE(lost);
    EXPECT_FALSE(won);
    EXPECT_EQ(Level::Current(), 0);
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_start");
    // The count starts at 1 while the name uses the level index, so level 0 is reported as 1 and
    // level_0.
    EXPECT_EQ(Param(events[0], "level_count")["value"], 1);
    EXPECT_EQ(Param(events[0], "level_name")["value"], "level_0");
    EXPECT_EQ(Param(events[0], "level_random")["type"], "bool");
    EXPECT_EQ(events[1]["event"], "level_finish");
    EXPECT_EQ(Param(events[1], "result")["value"], "lose");
    EXPECT_EQ(Param(events[1], "progress")["value"], 0);
    // The scene was loaded at game time 0.
    EXPECT_EQ(Param(events[1], "time")["value"], RoundToInt(events[1]["gameTime"].get<double>()));
    EXPECT_EQ(events[1]["flush"], "send_now");
}

TEST_F(BattleTest, SingleDragSendsFromAPlayerNodeOnly) {
    Start(test::FixtureData());
    Camera* camera = Camera::Main();
    // Projects a node to screen coordinates, so the drags pass through the same camera mapping as
    // real pointer input.
    auto screen = [&](const char* name) {
        Vec3 p = camera->WorldToScreen(Vec3{test::NodeNamed(*gm, name)->WorldPosition(), 0});
        return Vec2{p.x, p.y};
    };
    Node* west = test::NodeNamed(*gm, "West");
    Node* middle = test::NodeNamed(*gm, "Middle");
    struct Case {
        const char* From;
        const char* To;
        bool Sends;
    };
    // The refused drags come first: from a neutral node, and from a node onto itself. The last one
    // shows that the same gesture does send when it starts at a player node.
    const Case cases[] = {{"Middle", "East", false}, {"West", "West", false}, {"West", "Middle", true}};
    for (const Case& c : cases) {
        int before = test::NodeNamed(*gm, c.From)->UnitCount();
        Input::InjectPointerDown(screen(c.From));
        // A frame runs after each injected step so that press, move and release are handled one
        // after another.
        engine.RunFrames(1);
        Input::InjectPointerMove(screen(c.To));
        engine.RunFrames(1);
        Input::InjectPointerUp(screen(c.To));
        engine.RunFrames(3);
        // A drop below the earlier count means units have left; growth in the meantime could only
        // raise it.
        bool sent = test::NodeNamed(*gm, c.From)->UnitCount() < before;
        EXPECT_EQ(sent, c.Sends) << c.From << " -> " << c.To;
    }
    (void)west;
    (void)middle;
}

// Plays one battle in an engine of its own and returns a hash of the final nodes, with the outcome
// written to result. Nobody plays for the human side. Separate engines and directories keep two
// runs independent, so equal hashes mean equal play.
std::uint64_t PlayBattle(std::uint64_t seed, int level, bool tutorDone, std::string* result) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = seed});
    BattleData data = test::FixtureData();
    data.Balance.Levels[0].EnemyAggression = 1;
    data.Balance.Levels[0].EnemyToPlayerAggression = 1;
    // Three fractions: the player in West, the computers in East and South.
    data.Levels.Stages[0].FractionPosition = {0, 2, 4};
    BattleRequest request = data.RequestFor(level);
    request.TutorialFinished = tutorDone;
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle", [&](World& w) { gm = BuildBattle(w, data.Tuning, request); });
    engine.GetWorld().LoadSceneNow("Battle");
    LogCapture log;
    // Steps one second at a time up to 600 s of game time. If the stage hasn't ended by then,
    // neither log line exists and the result is none.
    for (int s = 0; s < 600 && !gm->IsStageEnd(); ++s) {
        engine.RunSeconds(1);
    }
    *result = log.Contains("Win!") ? "win" : log.Contains("Lose!") ? "lose" : "none";
    std::uint64_t hash = 1469598103934665603ull;
    for (Node* node : gm->Nodes()) {
        // Packs count and owner into one number: 10 units of the player give 10 * 16 + 0 + 1 =
        // 161, and a neutral owner of -1 adds 0. The multiplication makes the node order count as
        // well.
        hash = (hash ^ std::uint64_t(node->UnitCount() * 16 + node->Fraction() + 1)) * 1099511628211ull;
    }
    return hash;
}

TEST(WholeBattle, ComputersAgainstAnIdlePlayerEndInALossAndRepeatForASeed) {
    std::string a, b;
    std::uint64_t first = PlayBattle(11, 1, false, &a);
    std::uint64_t second = PlayBattle(11, 1, false, &b);
    // Checked beside the hash so that two runs that merely stood still could not pass as a repeat.
    EXPECT_EQ(a, "lose");
    EXPECT_EQ(first, second);
}

TEST(WholeBattle, TutorialLevelComputersWaitForTheGesture) {
    std::string result;
    // The loop runs its full 600 s here, because neither side sends units and the stage can't end.
    PlayBattle(5, 0, false, &result);
    EXPECT_EQ(result, "none") << "level 0 before the tutorial gesture: computers never send";
}

} // namespace
} // namespace fb
