#include <gtest/gtest.h>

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
    ASSERT_EQ(west->Fraction(), 0);
    int before = timeline->Samples().back().Units.at(0);
    west->SendUnitsTo(*middle);
    engine.RunSeconds(0.3);
    timeline->Sample();
    EXPECT_GE(timeline->Samples().back().Units.at(0), before);
    EXPECT_EQ(timeline->Samples().back().Nodes.at(0), 1);

    gm->StartWin();
    engine.RunSeconds(3);
    std::size_t atEnd = timeline->Samples().size();
    engine.RunSeconds(3);
    EXPECT_EQ(timeline->Samples().size(), atEnd) << "no samples once the stage is over";
}

} // namespace
} // namespace fb
