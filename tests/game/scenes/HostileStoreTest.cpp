// Every stored key the game reads, set to values a damaged, edited or very old save can hold, then the
// whole game played through once: start-up, menu, a battle, a win, the menu again. Run under the
// sanitizers this catches undefined arithmetic on stored values; in any build it checks that the values
// that come out stay within their limits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

#include "engine/core/Commands.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/battle/BattleTimeline.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/console/PlayerBot.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "platform/EventsService.hpp"
#include "support/AnalyticsLines.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

const char* const SettingsIntKeys[] = {
    "Level",
    "Money",
    "StartUnit_Upgrade",
    "Production_Upgrade",
    "Income_Upgrade",
    "SkinUnlock_Upgrade",
    "WinIndex",
    "LAST_TIME_USE_PassiveIncome",
    "BodyId",
    "HatId",
    "FaceId",
    "SkinsVariant",
    "HatsCount",
    "FacesCount",
    "UnlockedBodes_0",
    "UnlockedBodes_1",
    "Music",
    "Voices",
    "Vibro",
    "ColoredMap",
    "PrevLevel_GiftMenu",
    "RateUs",
    "GDRP",
    "GDRPDeclined",
    "UserAcceptTerms",
    "LevelStartCountAllTime",
};
const char* const SaveIntKeys[] = {
    "RANDOM_SEED",         "RandomSkinPurchasesCount", "popupsGroup-0-index",
    "popupsGroup-1-index", "POP_UP_LAST_ID",           "DAY_ROW",
    "DAYS_SPEND_COUNT",    "INTERSTITIAL_EVENT_COUNT", "REWARDED_EVENT_COUNT",
};
const char* const SaveListKeys[] = {
    "UnlockedPacks",       "SavedBodyFlagsArray",    "SavedBodyHatsArray",
    "SavedBodyFacesArray", "SavedFlagVariantsArray", "SPENDED_TIME_LIST",
};
const char* const SaveDateKeys[] = {"INSTALL_DATE", "LAST_STARTUP_DATE"};

struct Hostile {
    const char* Name;
    int Int;
    std::vector<int> List;
    float Float;
    DateTime Date;
    bool WrongTypes = false;
};

std::vector<Hostile> HostileRows() {
    std::vector<int> huge(200000);
    for (std::size_t i = 0; i < huge.size(); ++i) {
        huge[i] = i % 2 ? IntMax : int(i);
    }
    const float inf = std::numeric_limits<float>::infinity();
    return {
        {"smallest", IntMin, {IntMin, -1, IntMin}, -inf, DateTime{1, 1, 1}},
        {"largest",
         IntMax,
         {IntMax, IntMax - 1},
         std::numeric_limits<float>::max(),
         DateTime{9999, 12, 31, 23, 59, 59}},
        {"minus one", -1, {-1}, std::numeric_limits<float>::quiet_NaN(), DateTime{1970, 1, 1}},
        {"huge lists", 1, huge, inf, DateTime{2024, 2, 29}},
        {"wrong types", 0, {}, 0, DateTime{}, true},
    };
}

void Store(const Hostile& row) {
    for (const char* key : SettingsIntKeys) {
        if (row.WrongTypes) {
            Settings::SetString(key, "12abc");
        } else {
            Settings::SetInt(key, row.Int);
        }
    }
    for (const char* key : SaveIntKeys) {
        row.WrongTypes ? SaveStore::SaveIntList(key, {1, 2}) : SaveStore::SaveInt(key, row.Int);
    }
    for (const char* key : SaveListKeys) {
        row.WrongTypes ? SaveStore::SaveInt(key, 3) : SaveStore::SaveIntList(key, row.List);
    }
    for (const char* key : SaveDateKeys) {
        row.WrongTypes ? SaveStore::SaveFloat(key, 1.5f) : SaveStore::SaveDateTime(key, row.Date);
    }
    row.WrongTypes ? SaveStore::SaveIntList("TUTOR_FINISH", {1}) : SaveStore::SaveBool("TUTOR_FINISH", true);
    row.WrongTypes ? SaveStore::SaveBool("ALL_TIME_SPEND", true)
                   : SaveStore::SaveFloat("ALL_TIME_SPEND", row.Float);
}

// Runs frames until the scene is the active one, for at most the given game seconds.
bool RunUntilScene(Engine& engine, const std::string& scene, double seconds) {
    for (double end = engine.Time().GameTime + seconds; engine.Time().GameTime < end;) {
        if (engine.GetWorld().ActiveScene() == scene) {
            return true;
        }
        engine.RunFrames(1);
    }
    return engine.GetWorld().ActiveScene() == scene;
}

TEST(HostileStoreTest, EveryStoredKeyTakesHostileValuesThroughAWholeSession) {
    for (const Hostile& row : HostileRows()) {
        SCOPED_TRACE(row.Name);
        test::TempDir dir;
        {
            Stores stores(dir.Path());
            Store(row);
        }
        Engine engine{{.DataDir = dir.Path(), .Seed = 5, .Offline = true}};
        World& world = engine.GetWorld();
        RegisterGameScenes(world);
        world.LoadSceneNow(StartScene());
        // A stored value that does not read as accepted terms asks for them again.
        engine.RunFrames(2);
        if (SceneObject* accept = world.FindObject("TermsAcceptButton")) {
            accept->GetComponent<Button>()->Click();
        }
        ASSERT_TRUE(RunUntilScene(engine, "Menu", 20));
        engine.RunSeconds(1);
        world.FindObject("PlayButton")->GetComponent<Button>()->Click();
        ASSERT_TRUE(RunUntilScene(engine, "Gameplay", 5));
        engine.RunSeconds(3);
        ASSERT_TRUE(Commands::Execute("win"));
        engine.RunSeconds(3);
        world.LoadSceneNow("Menu");
        engine.RunSeconds(1);

        // What came out of the stored values stays within the integer limits.
        EXPECT_GE(Level::Current(), 0);
        if (!row.WrongTypes && row.Int == IntMax) {
            EXPECT_EQ(Level::Current(), IntMax);
            EXPECT_EQ(Money::MoneyCount(), IntMax);
        }
    }
}

// A negative counter (the console's "Level 0" stores -1) is level 0 for every reader alike: the stage,
// the tutorial hand, the computers' gate, the analytics and the win that moves it on.
TEST(HostileStoreTest, ANegativeLevelCounterPlaysAsLevelZeroEverywhere) {
    for (int stored : {0, -1, IntMin}) {
        SCOPED_TRACE(stored);
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 5, .Offline = true}};
        Settings::SetInt(Level::Key, stored);
        RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow("Gameplay");
        engine.RunFrames(2);
        EXPECT_EQ(Level::Current(), 0);
        EXPECT_NE(engine.GetWorld().FindObject("TutorialHand"), nullptr);
        ASSERT_TRUE(Commands::Execute("win"));
        engine.RunSeconds(2);
        EXPECT_EQ(Settings::GetInt(Level::Key), 1);
        EventsService::SendEventsBuffer();
        const auto events = test::AnalyticsLines(dir.Path(), "events");
        ASSERT_GE(events.size(), 2u);
        for (const auto& event : events) {
            for (const auto& param : event["params"]) {
                if (param["name"] == "level_name") {
                    EXPECT_EQ(param["value"], "level_0") << event.dump();
                }
            }
        }
    }
}

// Start units, production and level as an edited or damaged save can hold them, through a battle that
// a bot plays with its drags (sends start a routine each, gathers add counts up). Under the
// sanitizers this catches the sums that overflow; in any build, no node holds more than its count badge
// shows, the battle's figures stay positive and the unit pool stays the size of a battle.
TEST(HostileStoreTest, HostileCountsThroughABattleOfBotDrags) {
    struct Row {
        const char* Name;
        int Level, StartUnits, Production;
        BotKind Bot;
    };
    const Row rows[] = {
        {"largest level and start, smallest production", IntMax, IntMax, IntMin, BotKind::Greedy},
        {"all largest", IntMax, IntMax, IntMax, BotKind::Cautious},
        {"all smallest", IntMin, IntMin, IntMin, BotKind::Greedy},
        {"a start at the badge's limit", 3, 99'999 - 10, 0, BotKind::Cautious},
    };
    constexpr int BadgeLimit = 99'999; // five digits
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        test::TempDir dir;
        {
            Stores stores(dir.Path());
            Settings::SetInt("Level", row.Level);
            Settings::SetInt("StartUnit_Upgrade", row.StartUnits);
            Settings::SetInt("Production_Upgrade", row.Production);
        }
        Engine engine{{.DataDir = dir.Path(), .Seed = 1, .Offline = true}};
        World& world = engine.GetWorld();
        RegisterGameScenes(world);
        world.LoadSceneNow("Gameplay");
        PlayerBot::Create(world, row.Bot);
        LogCapture log;
        GameManager* gm = world.FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
        Node* start = nullptr;
        for (Node* node : gm->Nodes()) {
            start = node->Fraction() == 0 ? node : start;
        }
        ASSERT_NE(start, nullptr);
        int most = 0;
        for (int second = 0; second < 30; ++second) {
            engine.RunSeconds(1);
            for (Node* node : gm->Nodes()) {
                most = std::max(most, node->UnitCount());
                EXPECT_GE(node->UnitCount(), 0);
            }
        }
        EXPECT_LE(most, BadgeLimit);
        EXPECT_GE(start->NodeAnimator().TriggerCount("Attack"), 1) << "the bot dragged from its start node";
        // The pool holds what is in flight at once, not what a node could send.
        EXPECT_LE(PoolUnits::Instance()->Size(), PoolUnits::MostUnits);
        if (auto* timeline = gm->Object().GetComponent<BattleTimeline>()) {
            for (const TimelineSample& sample : timeline->Samples()) {
                for (const auto& [fraction, units] : sample.Units) {
                    EXPECT_GE(units, 0) << "fraction " << fraction << " at " << sample.Seconds << " s";
                }
            }
        }
        // The bot's summary line, once the stage has ended, has the figures a battle can have.
        for (const auto& [level, line] : log.Lines()) {
            int peak = -1, final = -1;
            const char* at = std::strstr(line.c_str(), "units peak");
            if (at && std::sscanf(at, "units peak %d final %d", &peak, &final) == 2) {
                EXPECT_GE(final, 0) << line;
                EXPECT_GE(peak, final) << line;
            }
        }
    }
}

// Stored counts enter the battle within what a node can hold: the start count at most the badge's
// limit, the growth rate from the unupgraded one unit a second up to the request's most.
TEST(HostileStoreTest, StoredUpgradesEnterTheBattleBounded) {
    struct Row {
        int Level, StartUnits, Production;
        int PlayedLevel;
        float Start, Rate;
    };
    const Row rows[] = {
        {IntMax, IntMax, IntMin, IntMax, float(Node::UnitLimit), 1},
        {IntMin, IntMin, IntMax, 0, 10, BattleRequest::MostProduction},
        {-1, -11, -21, 0, 10, 1},
        {4, 3, 4, 4, 13, 1.2f},
        {0, Node::UnitLimit - 10, 19'980, 0, float(Node::UnitLimit), 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.StartUnits);
        test::TempDir dir;
        Engine engine{{.DataDir = dir.Path(), .Seed = 5, .Offline = true}};
        Settings::SetInt("Level", row.Level);
        Settings::SetInt("StartUnit_Upgrade", row.StartUnits);
        Settings::SetInt("Production_Upgrade", row.Production);
        BattleRequest request = RequestFromStores(BattleData{});
        EXPECT_EQ(request.Level, row.PlayedLevel);
        EXPECT_FLOAT_EQ(request.StartUnits, row.Start);
        EXPECT_FLOAT_EQ(request.Production, row.Rate);
    }
}

// The console's arguments are typed by a developer, and saturate at the limits too; the wallet itself
// still goes below zero.
TEST(HostileStoreTest, ConsoleAmountsSaturateAtTheIntegerLimits) {
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 5, .Offline = true}};
    RegisterGameScenes(engine.GetWorld());
    engine.GetWorld().LoadSceneNow("Menu");
    engine.RunFrames(2);
    ASSERT_TRUE(Commands::Execute("money 2147483647"));
    ASSERT_TRUE(Commands::Execute("money 2147483647"));
    EXPECT_EQ(Money::MoneyCount(), IntMax);
    ASSERT_TRUE(Commands::Execute("money -2147483648"));
    ASSERT_TRUE(Commands::Execute("money -2147483648"));
    EXPECT_EQ(Money::MoneyCount(), IntMin);
    Money::SetMoneyCount(30);
    ASSERT_TRUE(Commands::Execute("money -50"));
    EXPECT_EQ(Money::MoneyCount(), -20);

    ASSERT_TRUE(Commands::Execute("Level -2147483648"));
    EXPECT_EQ(Settings::GetInt(Level::Key), IntMin);
    ASSERT_TRUE(Commands::Execute("Level 0"));
    EXPECT_EQ(Settings::GetInt(Level::Key), -1);
}

} // namespace
} // namespace fb
