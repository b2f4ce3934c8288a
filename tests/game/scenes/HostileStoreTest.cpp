// Every stored key the game reads, set to values a damaged, edited or very old save can hold, then the
// whole game played through once: start-up, menu, a battle, a win, the menu again. Run under the
// sanitizers this catches undefined arithmetic on stored values; in any build it checks that the values
// that come out stay within their limits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Commands.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"
#include "game/scenes/GameScenes.hpp"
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
