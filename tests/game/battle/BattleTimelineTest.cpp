/*
 * Checks how BattleTimeline samples a running battle and writes its picture. Each test registers a
 * scene whose builder stores the fresh GameManager in a local pointer, loads it, then attaches the
 * timeline to that manager's object and advances simulated time. The pointers therefore hold only
 * for the scene loaded last, and the output file is a static setting shared between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/SceneObject.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/BattleTimeline.hpp"

namespace fb {
namespace {

TEST(BattleTimeline, SamplesEverySecondWithUnitsInFlightAndEndsWithTheStage) {
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 7}};
    GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle",
                                    [&](World& w) { gm = BuildBattle(w, {}, test::FixtureRequest()); });
    engine.GetWorld().LoadSceneNow("Battle");
    auto* timeline = gm->Object().AddComponent<BattleTimeline>(gm->GetHandle<GameManager>());
    engine.RunSeconds(3.5);
    ASSERT_EQ(timeline->Samples().size(), 4u); // at 0, 1, 2 and 3 s

    // A send moves units from the node into flight: the player's total stays what it was.
    Node* west = test::NodeNamed(*gm, "West");
    Node* middle = test::NodeNamed(*gm, "Middle");
    // Key 0 in the Units and Nodes maps below is this fraction, the player's.
    ASSERT_EQ(west->Fraction(), 0);
    int before = timeline->Samples().back().Units.at(0);
    west->SendUnitsTo(*middle);
    engine.RunSeconds(0.3);
    // At 3.5 + 0.3 = 3.8 s the regular sample at 4 s is not due yet, so one is taken by hand while
    // units are in flight.
    timeline->Sample();
    EXPECT_GE(timeline->Samples().back().Units.at(0), before);
    EXPECT_EQ(timeline->Samples().back().Nodes.at(0), 1);

    gm->StartWin();
    engine.RunSeconds(3);
    std::size_t atEnd = timeline->Samples().size();
    engine.RunSeconds(3);
    EXPECT_EQ(timeline->Samples().size(), atEnd) << "no samples once the stage is over";
}

// A battle left before its end (the run quits, the scene changes) still writes its picture, headed by
// the level, the stage and "unfinished"; a finished one says how it ended.
TEST(BattleTimeline, APictureIsWrittenForAnUnfinishedBattleAndHeadedByItsOutcome) {
    test::TempDir dir;
    const auto picture = dir / "timeline.png";
    {
        Engine engine{{.DataDir = dir.Path(), .Seed = 7}};
        BattleTimeline::SetOutputFile(picture);
        GameManager* gm = nullptr;
        engine.GetWorld().RegisterScene("Battle",
                                        [&](World& w) { gm = BuildBattle(w, {}, test::FixtureRequest(2)); });
        engine.GetWorld().RegisterScene("Empty", [](World&) {});
        engine.GetWorld().LoadSceneNow("Battle");
        auto* timeline = gm->Object().AddComponent<BattleTimeline>(gm->GetHandle<GameManager>());
        engine.RunSeconds(65.2);
        EXPECT_EQ(timeline->Heading(), "Level 3 \u00b7 Test Square \u00b7 unfinished at 1:05");
        EXPECT_EQ(timeline->DescribeFraction(1).Name, "Computer 1");
        EXPECT_FALSE(std::filesystem::exists(picture));
        engine.GetWorld().LoadSceneNow("Empty");
        // The first four bytes of the PNG signature. The hex escape stops before P because P is
        // not a hex digit.
        EXPECT_EQ(test::ReadBytes(picture).substr(0, 4), "\x89PNG");

        // Without this the check after the win would pass on the picture of the first battle.
        std::filesystem::remove(picture);
        engine.GetWorld().LoadSceneNow("Battle");
        // Loading the scene again ran the builder anew, so gm already points at the new manager
        // and the timeline has to be attached again.
        timeline = gm->Object().AddComponent<BattleTimeline>(gm->GetHandle<GameManager>());
        engine.RunSeconds(2.2);
        gm->StartWin();
        engine.RunSeconds(1);
        EXPECT_EQ(timeline->Heading(), "Level 3 \u00b7 Test Square \u00b7 won after 0:02");
        EXPECT_TRUE(std::filesystem::exists(picture)) << "written as the stage ends";
        // The path is static and would otherwise outlive this test and its temporary directory.
        BattleTimeline::SetOutputFile({});
    }
}

} // namespace
} // namespace fb
