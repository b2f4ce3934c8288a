#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/battle/ArrowPool.hpp"
#include "game/battle/BattleFixture.hpp"
#include "game/battle/ControlSystem.hpp"
#include "game/battle/MultiControlSystem.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/battle/TapAreas.hpp"
#include "support/RecordingHaptics.hpp"

namespace fb {
namespace {

// The fixture battle (player West, computer East) with its input swapped for the chosen component.
class ControlTest : public ::testing::Test {
protected:
    void Start(bool multi, int arrows = 60, float join = 1, bool regions = false) {
        BattleData data = test::FixtureData();
        data.Tuning.ArrowCount = arrows;
        if (regions) {
            GiveRegions(data.Levels.Stages[0]);
        }
        engine.GetWorld().RegisterScene("Battle", [&, data, multi, join](World& w) {
            gm = BuildBattle(w, data.Tuning, data.RequestFor(0));
            if (multi) {
                w.Destroy(w.FindObject("Input"));
                w.CreateObject("MultiInput")->AddComponent<MultiControlSystem>(0, join);
            }
        });
        engine.GetWorld().LoadSceneNow("Battle");
        engine.RunFrames(1);
        multiInput = engine.GetWorld().FindObjectOfType<MultiControlSystem>();
        single = engine.GetWorld().FindObjectOfType<ControlSystem>();
        haptics = test::RecordingHaptics::Install();
    }
    // The fixture's five nodes (a plus of 0.6 map units a side, 1.8 world units) each in a square region
    // of that side around it; Middle's ball sits near its east border, so it reaches over into East's
    // region. The plus's corners are sea.
    static void GiveRegions(Stage& stage) {
        for (StageRegion& region : stage.States) {
            Vec2 c = region.Node;
            region.Outline = {
                {c + Vec2{-0.3f, -0.3f}, c + Vec2{0.3f, -0.3f}, c + Vec2{0.3f, 0.3f}, c + Vec2{-0.3f, 0.3f}}};
            if (region.Name == "Middle") {
                region.Node = {0.25f, 0};
            }
        }
    }
    Node* N(const char* name) { return test::NodeNamed(*gm, name); }
    Vec2 At(const char* name) {
        Vec3 p = Camera::Main()->WorldToScreen(Vec3{N(name)->WorldPosition(), 0});
        return {p.x, p.y};
    }
    static Vec2 Screen(Vec2 world) {
        Vec3 p = Camera::Main()->WorldToScreen(Vec3{world, 0});
        return {p.x, p.y};
    }
    Vec2 Ground() {
        Vec3 p = Camera::Main()->WorldToScreen(Vec3{1.2f, 1.2f, 0});
        return {p.x, p.y};
    }
    // Down over the first point, one held frame over each point, release where given.
    void Gesture(std::initializer_list<Vec2> held, Vec2 release) {
        Input::InjectPointerDown(*held.begin());
        engine.RunFrames(1);
        for (Vec2 p : held) {
            Input::InjectPointerMove(p);
            engine.RunFrames(1);
        }
        Input::InjectPointerUp(release);
        engine.RunFrames(1);
    }
    bool Sending(const char* name) { return N(name)->NodeAnimator().TriggerCount("Attack") > 0; }
    int Played(HapticPattern p) { return haptics->Count(p); }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 7}};
    GameManager* gm = nullptr;
    MultiControlSystem* multiInput = nullptr;
    ControlSystem* single = nullptr;
    std::shared_ptr<test::RecordingHaptics> haptics;
};

TEST_F(ControlTest, SingleDragReleaseCases) {
    Start(false);
    // Held over empty ground, released there: nothing.
    Gesture({At("West"), Ground()}, Ground());
    EXPECT_FALSE(Sending("West"));
    EXPECT_FALSE(single->Arrow()->Shown);
    EXPECT_EQ(Played(HapticPattern::RigidImpact), 1);
    EXPECT_EQ(Played(HapticPattern::LightImpact), 0);
    // The target is the node under the pointer on the last held frame, not where the release lands.
    Gesture({At("West"), At("Middle")}, Ground());
    EXPECT_TRUE(Sending("West"));
    EXPECT_EQ(Played(HapticPattern::LightImpact), 1);
    EXPECT_EQ(single->Source(), nullptr);
}

TEST_F(ControlTest, SingleDragSourceLostWhileHeldOrOnTheReleaseFrameSendsNothing) {
    Start(false);
    N("Middle")->SetFraction(0);
    // Captured on the very frame of release.
    Input::InjectPointerDown(At("West"));
    engine.RunFrames(1);
    Input::InjectPointerMove(At("East"));
    engine.RunFrames(1);
    N("West")->SetFraction(1);
    Input::InjectPointerUp(At("East"));
    engine.RunFrames(1);
    EXPECT_FALSE(Sending("West"));
    EXPECT_EQ(Played(HapticPattern::LightImpact), 0);
    // Captured while held: the gesture drops on the next frame and the line goes.
    Input::InjectPointerDown(At("Middle"));
    engine.RunFrames(1);
    ASSERT_EQ(single->Source(), N("Middle"));
    N("Middle")->SetFraction(1);
    Input::InjectPointerMove(At("East"));
    engine.RunFrames(1);
    EXPECT_EQ(single->Source(), nullptr);
    EXPECT_FALSE(single->Arrow()->Shown);
    Input::InjectPointerUp(At("East"));
    engine.RunFrames(1);
    EXPECT_FALSE(Sending("Middle"));
}

TEST_F(ControlTest, GatherSendsEveryOtherSelectedPlayerNodeToTheReleaseNode) {
    Start(true);
    N("Middle")->SetFraction(0);
    N("North")->SetFraction(0);
    // East (computer) is passed over and never joins; release over North, which sends nothing.
    Gesture({At("West"), At("East"), At("Middle"), At("North")}, At("North"));
    EXPECT_TRUE(Sending("West"));
    EXPECT_TRUE(Sending("Middle"));
    EXPECT_FALSE(Sending("North"));
    EXPECT_FALSE(Sending("East"));
    EXPECT_EQ(multiInput->LineCount(), 0);
    for (ArrowLine* line : engine.GetWorld().FindObjectsOfType<ArrowLine>()) {
        EXPECT_FALSE(line->Shown);
    }
}

TEST_F(ControlTest, GatheredNodeCapturedWhileHeldLeavesAndReleaseOverGroundSendsNothing) {
    Start(true);
    N("Middle")->SetFraction(0);
    Input::InjectPointerDown(At("West"));
    engine.RunFrames(1);
    Input::InjectPointerMove(At("Middle"));
    engine.RunFrames(1);
    ASSERT_EQ(multiInput->LineCount(), 2);
    N("West")->SetFraction(2);
    engine.RunFrames(1);
    EXPECT_EQ(multiInput->Selection(), std::vector<Node*>{N("Middle")});
    EXPECT_EQ(multiInput->LineCount(), 1);
    Input::InjectPointerMove(At("East"));
    engine.RunFrames(1);
    Input::InjectPointerUp(At("East"));
    engine.RunFrames(1);
    EXPECT_TRUE(Sending("Middle"));
    EXPECT_FALSE(Sending("West"));

    Gesture({At("Middle"), Ground()}, Ground());
    EXPECT_EQ(N("Middle")->NodeAnimator().TriggerCount("Attack"), 1) << "no second send";
    EXPECT_EQ(multiInput->LineCount(), 0);
}

TEST_F(ControlTest, GatherWithoutAFreeLineLeavesTheNodeOut) {
    Start(true, 2);
    N("Middle")->SetFraction(0);
    N("North")->SetFraction(0);
    LogCapture log;
    Input::InjectPointerDown(At("West"));
    engine.RunFrames(1);
    for (const char* name : {"Middle", "North"}) {
        Input::InjectPointerMove(At(name));
        engine.RunFrames(1);
    }
    EXPECT_EQ(multiInput->Selection(), (std::vector<Node*>{N("West"), N("Middle")}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Out of Units"));
}

// A gather starts on an own node and picks up another only where the path, however fast it moves
// between two frames, passes through the middle part of that node's ball.
TEST_F(ControlTest, GatherJoinsANodeOnlyWhenThePathPassesNearItsCentre) {
    struct Case {
        float Join, Beside;
        bool Joins;
    } cases[] = {{0.6f, 0.8f, false}, {0.6f, 0.3f, true}, {1, 0.8f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "join " << c.Join << ", passing at " << c.Beside);
        Start(true, 60, c.Join);
        N("Middle")->SetFraction(0);
        Vec2 west = N("West")->WorldPosition(), middle = N("Middle")->WorldPosition();
        float radius = N("Middle")->Object().GetComponent<CircleCollider2D>()->WorldRadius();
        Vec2 aside{0, c.Beside * radius};
        // Off West sideways, then one jump past Middle, level with that offset.
        Input::InjectPointerDown(At("West"));
        engine.RunFrames(1);
        Input::InjectPointerMove(Screen(west + aside));
        engine.RunFrames(1);
        Input::InjectPointerMove(Screen(middle + (middle - west) * 0.5f + aside));
        engine.RunFrames(1);
        std::vector<Node*> expected{N("West")};
        if (c.Joins) {
            expected.push_back(N("Middle"));
        }
        EXPECT_EQ(multiInput->Selection(), expected);
        Input::InjectPointerUp(Ground());
        engine.RunFrames(1);
    }
    // Pressed on the ground, a sweep over own nodes gathers nothing and sends nothing.
    Gesture({Ground(), At("West"), At("Middle"), At("East")}, At("East"));
    EXPECT_EQ(multiInput->LineCount(), 0);
    EXPECT_FALSE(Sending("West"));
    EXPECT_FALSE(Sending("Middle"));
}

// A press or a release anywhere in a region counts as its node, however far from its ball; the sea
// counts as nothing; where a ball reaches over its border, the ball wins over the region under it.
TEST_F(ControlTest, ARegionIsItsNodesTapArea) {
    const Vec2 westCorner{-2.6f, 0.8f};  // in West's region, 1.4 from its ball
    const Vec2 eastCorner{2.6f, -0.8f};  // in East's region, far from its ball
    const Vec2 sea{2.5f, 2.5f};          // a corner of the plus: no region
    const Vec2 middleOverEast{1.05f, 0}; // Middle's ball, over East's region
    Start(false, 60, 1, true);
    ASSERT_EQ(TapAreas::Current()->RegionCount(), 5);
    EXPECT_EQ(NodeQuery::At({westCorner, 0}), N("West"));
    EXPECT_EQ(NodeQuery::At({sea, 0}), nullptr);
    EXPECT_EQ(NodeQuery::At({middleOverEast, 0}), N("Middle"));
    EXPECT_EQ(NodeQuery::RegionAt({middleOverEast, 0}), N("East"));

    // Pressed on the sea: nothing is selected and no line shows.
    Gesture({Screen(sea), Screen(eastCorner)}, Screen(eastCorner));
    EXPECT_FALSE(Sending("West"));
    EXPECT_FALSE(single->Arrow()->Shown);
    EXPECT_EQ(Played(HapticPattern::RigidImpact), 0);
    // Pressed in West's far corner and released in East's: West sends to East.
    Gesture({Screen(westCorner), Screen(eastCorner)}, Screen(eastCorner));
    EXPECT_TRUE(Sending("West"));
    ASSERT_EQ(N("West")->NodeAnimator().TriggerCount("Attack"), 1);
    EXPECT_EQ(Played(HapticPattern::LightImpact), 1);
    // Released on Middle's ball where it covers East's region: the send goes to Middle, a transfer.
    N("Middle")->SetFraction(0);
    Input::InjectPointerDown(Screen(westCorner));
    engine.RunFrames(1);
    Input::InjectPointerMove(Screen(middleOverEast));
    engine.RunFrames(1);
    EXPECT_EQ(single->Source(), N("West"));
    EXPECT_EQ(single->CurrentNode(), N("Middle"));
    Input::InjectPointerUp(Screen(middleOverEast));
    engine.RunFrames(1);
    EXPECT_EQ(Played(HapticPattern::LightImpact), 2);
}

// Gathering follows the same rule: a drag that crosses an own region, nowhere near its ball, brings that
// node along, and a gather can start from anywhere in an own region.
TEST_F(ControlTest, GatherCrossesOwnRegionsAndStartsAnywhereInOne) {
    Start(true, 60, 0.6f, true);
    N("North")->SetFraction(0);
    // From West's far corner up through North's region (far left of North's ball), released on East.
    const Vec2 westCorner{-2.6f, 0.8f}, northSide{-0.8f, 2.4f}, eastCorner{2.6f, -0.8f};
    Input::InjectPointerDown(Screen(westCorner));
    engine.RunFrames(1);
    Input::InjectPointerMove(Screen(northSide));
    engine.RunFrames(1);
    EXPECT_EQ(multiInput->Selection(), (std::vector<Node*>{N("West"), N("North")}));
    Input::InjectPointerMove(Screen(eastCorner));
    engine.RunFrames(1);
    Input::InjectPointerUp(Screen(eastCorner));
    engine.RunFrames(1);
    EXPECT_TRUE(Sending("West"));
    EXPECT_TRUE(Sending("North"));
    EXPECT_EQ(multiInput->LineCount(), 0);
}

} // namespace
} // namespace fb
