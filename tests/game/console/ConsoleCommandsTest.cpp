/*
 * Runs console command lines against a live engine and checks what they change: stored settings,
 * the active scene, the ad switches or the log. The fixture gives each test its own data directory
 * and engine with the menu loaded, so a test that needs the battle scene loads it itself. A true
 * result from Execute is not proof of an effect, since commands that only warn about a missing
 * target return true too; the effect is checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Commands.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/ads/AdsPrefab.hpp"
#include "game/ads/AdsWork.hpp"
#include "game/battle/GameManager.hpp"
#include "game/progress/Level.hpp"
#include "game/progress/Money.hpp"
#include "game/scenes/GameScenes.hpp"
#include "platform/ads/MaxSdk.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The game's scenes and commands over a fresh data directory, starting in the menu.
class ConsoleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow("Menu");
        engine.RunFrames(2);
    }
    // Must stay declared before the engine, whose initializer reads its path; members are
    // destroyed in reverse order, so the directory also outlives the engine.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 3}};
};

TEST_F(ConsoleCommandsTest, SixCommandsInTheirOrderWithTheirDescriptions) {
    std::vector<std::string> listed;
    for (const CommandInfo& info : Commands::List()) {
        listed.push_back(info.Name + ": " + info.Description);
    }
    const std::vector<std::string> expected = {
        "money: Add some money",  "win: Win current battle", "Gift: Show gift menu",
        "Level: Load some level", "UseAds: Turn On/Off AD",  "ShowDebugAd: Show debug window",
    };
    // More commands than these six may be listed, but fewer would put begin() + 6 below past the
    // end.
    ASSERT_GE(listed.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 6), expected);
}

TEST_F(ConsoleCommandsTest, MoneyAndLevelWriteTheStoredValues) {
    struct Case {
        const char* Line;
        const char* Key;
        int Before, After;
    };
    // Level stores its argument less one, so 12 becomes 11 and 0 becomes -1, while money adds to
    // what is stored: 100 + 25 = 125.
    const Case cases[] = {
        {"money -50", "Money", 30, -20}, // the wallet does not clamp
        {"money 25", "Money", 100, 125}, {"Level 1", "Level", 7, 0},
        {"Level 0", "Level", 7, -1},     {"Level 12", "Level", 0, 11},
    };
    for (const Case& c : cases) {
        Settings::SetInt(c.Key, c.Before);
        ASSERT_TRUE(Commands::Execute(c.Line)) << c.Line;
        EXPECT_EQ(Settings::GetInt(c.Key, 0), c.After) << c.Line;
    }
}

TEST_F(ConsoleCommandsTest, LevelLoadsTheBattleOfThatLevel) {
    ASSERT_TRUE(Commands::Execute("Level 1"));
    engine.RunFrames(2);
    EXPECT_EQ(engine.GetWorld().ActiveScene(), "Gameplay");
    GameManager* manager = engine.GetWorld().FindObjectOfType<GameManager>();
    ASSERT_TRUE(manager);
    // The command counts levels from one and stages count from zero.
    EXPECT_EQ(manager->SelectedStage(), 0);
}

TEST_F(ConsoleCommandsTest, WinInTheMenuDoesNothing) {
    LogCapture log;
    int level = Level::Current();
    ASSERT_TRUE(Commands::Execute("win"));
    engine.RunFrames(60);
    EXPECT_EQ(Level::Current(), level);
    EXPECT_FALSE(log.Contains("Win!"));
    EXPECT_EQ(engine.GetWorld().ActiveScene(), "Menu");
}

TEST_F(ConsoleCommandsTest, UseAdsSwitchesEveryKindTogetherAndWarnsWithoutABroker) {
    {
        LogCapture log;
        // The warning can be provoked only while no manager exists, so this part is skipped if one
        // is already there.
        if (!AdsWork::Manager()) {
            ASSERT_TRUE(Commands::Execute("UseAds false"));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "UseAds: no ad broker is running"));
        }
    }
    EnsureAdsManager(engine.GetWorld());
    engine.RunFrames(1);
    AdsWork* manager = AdsWork::Manager();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(Commands::Execute("UseAds false"));
    // Fails if even one kind stays on; the check after switching back fails if even one stays off.
    EXPECT_FALSE(manager->UseBanner || manager->UseInterstitial || manager->UseRewarded);
    ASSERT_TRUE(Commands::Execute("UseAds true"));
    EXPECT_TRUE(manager->UseBanner && manager->UseInterstitial && manager->UseRewarded);
}

TEST_F(ConsoleCommandsTest, GiftAndShowDebugAdWarnWhenTheirTargetIsMissing) {
    // The gift warning depends on a scene without a gift menu, so the test leaves the menu scene
    // first.
    engine.GetWorld().LoadSceneNow("Gameplay");
    engine.RunFrames(1);
    LogCapture log;
    ASSERT_TRUE(Commands::Execute("Gift"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No gift menu in the scene"));
    if (!MaxSdk::Instance()) {
        ASSERT_TRUE(Commands::Execute("ShowDebugAd"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "ShowDebugAd: the ad SDK is not running"));
    }
}

} // namespace
} // namespace fb
