#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Level.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

struct Lists {
    int Stages, Balances, Level;
    int MinStage, MaxStage, BalanceIndex;
};

// Each balance record is told apart by its EnemyStartUnits, each stage by its ScreenSize.
GameManager* Build(World& world, int stages, int balances) {
    GameManager::Setup setup;
    for (int i = 0; i < stages; ++i) {
        setup.Levels.Stages.emplace_back(Vec3{}, float(i));
    }
    for (int i = 0; i < balances; ++i) {
        LevelBalanceSave b;
        b.EnemyStartUnits = i;
        setup.Balance.Levels.push_back(b);
    }
    return world.CreateObject("GameManager")->AddComponent<GameManager>(std::move(setup));
}

TEST(StageSelection, PastTheEndOfEitherListDrawsFromTheCoveredPart) {
    const Lists cases[] = {
        {12, 10, 9, 9, 9, 9},   {12, 10, 10, 0, 9, 9}, {12, 10, 11, 0, 9, 9},
        {10, 12, 10, 0, 9, 11}, {3, 3, -5, 0, 0, 0},
    };
    for (const Lists& c : cases) {
        test::TempDir dir;
        Engine engine({.DataDir = dir.Path(), .Seed = 3});
        Settings::SetInt(Level::Key, c.Level);
        std::set<int> seen;
        for (int run = 0; run < 40; ++run) {
            GameManager* gm = Build(engine.GetWorld(), c.Stages, c.Balances);
            int stage = int(GameManager::CurrentStage().ScreenSize);
            EXPECT_EQ(stage, gm->SelectedStage());
            EXPECT_GE(stage, c.MinStage) << c.Stages << "/" << c.Balances << " level " << c.Level;
            EXPECT_LE(stage, c.MaxStage);
            EXPECT_EQ(GameManager::CurrentBalance().EnemyStartUnits, c.BalanceIndex);
            seen.insert(stage);
        }
        if (c.MinStage != c.MaxStage) {
            EXPECT_GT(seen.size(), 1u) << "past the end, replays draw new maps";
        }
    }
}

TEST(StageSelection, EmptyListsGiveDefaultsAndAnError) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 3});
    LogCapture log;
    Build(engine.GetWorld(), 0, 0);
    EXPECT_TRUE(GameManager::CurrentStage().States.empty());
    EXPECT_FLOAT_EQ(GameManager::CurrentBalance().EnemyReaction, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No stage records"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No balance records"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to show banner. No ads manager in scene."));
}

} // namespace
} // namespace fb
