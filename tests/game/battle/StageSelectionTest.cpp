/*
 * Checks which stage and which balance record a GameManager picks for a requested level. Build
 * makes records that can be told apart by number, and adding the manager makes the choice, which
 * the tests read back through the static CurrentStage and CurrentBalance. Where the stage is drawn
 * at random, many managers are built on one seeded engine and the drawn stages are gathered in a
 * set. The last test compares stages loaded up front with stages read on demand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/StageCatalog.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// The first three fields are the input, the last three the expected result; MinStage and MaxStage
// are both inclusive.
struct Lists {
    int Stages, Balances, Level;
    int MinStage, MaxStage, BalanceIndex;
};

// Each balance record is told apart by its EnemyStartUnits, each stage by its ScreenSize.
GameManager* Build(World& world, int level, int stages, int balances, std::set<int> damaged = {}) {
    GameManager::Setup setup;
    setup.Request.Level = level;
    for (int i = 0; i < stages; ++i) {
        // ScreenSize carries the index, so int(ScreenSize) of the current stage tells which one
        // was picked.
        setup.Request.Levels.Stages.emplace_back(Vec3{}, float(i));
        setup.Request.Levels.Stages.back().Damaged = damaged.contains(i);
    }
    for (int i = 0; i < balances; ++i) {
        LevelBalanceSave b;
        b.EnemyStartUnits = i;
        setup.Request.Balance.Levels.push_back(b);
    }
    return world.CreateObject("GameManager")->AddComponent<GameManager>(std::move(setup));
}

TEST(StageSelection, PastTheEndOfEitherListDrawsFromTheCoveredPart) {
    // Only levels below the shorter list's length are covered. With 12 stages and 10 balances,
    // level 9 plays stage 9, while level 10 draws from 0 to 9 although stage 10 exists. With 10
    // stages and 12 balances, level 10 takes the last balance, 11, and not record 10. A negative
    // level counts as 0.
    const Lists cases[] = {
        {12, 10, 9, 9, 9, 9},   {12, 10, 10, 0, 9, 9}, {12, 10, 11, 0, 9, 9},
        {10, 12, 10, 0, 9, 11}, {3, 3, -5, 0, 0, 0},
    };
    for (const Lists& c : cases) {
        test::TempDir dir;
        Engine engine({.DataDir = dir.Path(), .Seed = 3});
        std::set<int> seen;
        // The engine stays the same across the runs, so its random sequence moves on and replays
        // can differ.
        for (int run = 0; run < 40; ++run) {
            GameManager* gm = Build(engine.GetWorld(), c.Level, c.Stages, c.Balances);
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

TEST(StageSelection, ADamagedStagesLevelDrawsAnotherStageAndKeepsItsOwnBalance) {
    struct Case {
        int Level;
        std::set<int> Stages;
        int BalanceIndex;
    };
    // Stages 1 and 4 of five are damaged; level 6 is past the end.
    const Case cases[] = {{0, {0}, 0}, {1, {0, 2, 3}, 1}, {2, {2}, 2}, {4, {0, 2, 3}, 4}, {6, {0, 2, 3}, 4}};
    for (const Case& c : cases) {
        test::TempDir dir;
        Engine engine({.DataDir = dir.Path(), .Seed = 3});
        std::set<int> seen;
        for (int run = 0; run < 40; ++run) {
            Build(engine.GetWorld(), c.Level, 5, 5, {1, 4});
            seen.insert(int(GameManager::CurrentStage().ScreenSize));
            EXPECT_EQ(GameManager::CurrentBalance().EnemyStartUnits, c.BalanceIndex) << "level " << c.Level;
        }
        // Equality asks for two things: no damaged stage is ever drawn, and each readable
        // candidate turns up within the 40 runs.
        EXPECT_EQ(seen, c.Stages) << "level " << c.Level;
    }
}

TEST(StageSelection, OnlyDamagedStagesGiveAnEmptyMapAndAnError) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 3});
    // The capture has to be in place before Build, because the manager logs while it is being
    // added.
    LogCapture log;
    Build(engine.GetWorld(), 0, 2, 2, {0, 1});
    EXPECT_TRUE(GameManager::CurrentStage().States.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No readable stage records"));
}

TEST(StageSelection, EmptyListsGiveDefaultsAndAnError) {
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 3});
    LogCapture log;
    Build(engine.GetWorld(), 0, 0, 0);
    EXPECT_TRUE(GameManager::CurrentStage().States.empty());
    EXPECT_FLOAT_EQ(GameManager::CurrentBalance().EnemyReaction, 3);
    // This message is for an empty list; a list holding only damaged stages gives "No readable
    // stage records" instead.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No stage records"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No balance records"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to show banner. No ads manager in scene."));
}

// A catalogue that reads its files as they are asked for draws, for a damaged stage's level and past
// the end, the very stage of the same seed that one read whole up front draws.
TEST(StageSelection, StagesReadAsNeededDrawWhatStagesReadUpFrontDraw) {
    test::TempDir assets;
    std::filesystem::create_directories(assets / "stages");
    for (int i = 0; i < 6; ++i) {
        std::ofstream(assets / "stages" / ("00" + std::to_string(i) + ".json"))
            << (i == 1 || i == 4
                    ? std::string(R"({"name": )")
                    : R"({"name": "S)" + std::to_string(i) +
                          R"(", "regions": [{"name": "r", "node": [0, 0]}], "fractionPosition": [0]})");
    }
    const std::filesystem::path previous = Resources::Root();
    // The root has to stay here until the loops end, since an opened catalogue reads a stage's
    // file only when that stage is asked for.
    Resources::SetRoot(assets.Path());
    const LevelController upFront = StageCatalog::LoadStages("stages");
    test::TempDir dir;
    Engine engine({.DataDir = dir.Path(), .Seed = 3});
    // Of the six stages 1 and 4 are damaged, and 7 is past the end, so each of these levels has to
    // draw.
    for (int level : {1, 4, 7}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            std::string names[2];
            for (int lazy = 0; lazy < 2; ++lazy) {
                GameManager::Setup setup;
                setup.Request.Level = level;
                setup.Request.Seed = seed;
                // Opened anew for each manager, so no stage read in an earlier round is already at
                // hand.
                setup.Request.Levels = lazy ? StageCatalog::OpenStages("stages") : upFront;
                // As many balance records as stages, so the balance list does not narrow the draw.
                setup.Request.Balance.Levels.resize(6);
                engine.GetWorld().CreateObject("GameManager")->AddComponent<GameManager>(std::move(setup));
                names[lazy] = GameManager::CurrentStage().Name;
            }
            // A damaged stage has an empty name, so this also shows that a readable one was drawn.
            EXPECT_FALSE(names[0].empty()) << "level " << level;
            EXPECT_EQ(names[1], names[0]) << "level " << level << " seed " << seed;
        }
    }
    Resources::SetRoot(previous);
}

} // namespace
} // namespace fb
