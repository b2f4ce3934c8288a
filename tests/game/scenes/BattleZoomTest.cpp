// The battle camera on the largest map: it opens closer in, a drag that starts off the player's own nodes
// and off the HUD moves the map (one that starts on them still sends), the wheel or a pinch zooms about its
// focus between the readable limit and the nearest view, the band the map is framed in stays over the map,
// and a second finger turns a gather into a pinch that sends nothing.

#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/ui/UiPointer.hpp"
#include "game/battle/CamIn.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/MultiControlSystem.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/scenes/BattleZoom.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/scenes/SceneLook.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class BattleZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenState& screen = engine.Screen();
        screen.Width = 1080;
        screen.Height = 1920;
        screen.Dpi = 440;
        screen.SafeArea = {0, 0, 1080, 1920};
        BattleData data = LoadBattleData();
        World& world = engine.GetWorld();
        RegisterGameScenes(world);
        const int level = data.Levels.Count() - 1;
        world.RegisterScene("Battle", [&, data, level](World& w) {
            gm = BuildGameplayScene(w, data.Tuning, data.RequestFor(level), SceneLook::Load());
        });
        world.LoadSceneNow("Battle");
        engine.RunFrames(1);
        camera = Camera::Main();
        zoom = camera->Object().GetComponent<BattleZoom>();
        // Past the opening zoom.
        if (CamIn* in = camera->Object().GetComponent<CamIn>()) {
            world.Destroy(in);
        }
        engine.RunFrames(1);
        camera->SetOrthographicSize(zoom->StartPose().Size);
        camera->Object().SetPosition(zoom->StartPose().Position);
        engine.RunFrames(1);
    }
    Node* Own() {
        for (Node* n : gm->Nodes()) {
            if (n->Fraction() == 0) {
                return n;
            }
        }
        return nullptr;
    }
    Vec2 ScreenOf(Vec2 world) const {
        Vec3 p = camera->WorldToScreen({world, 0});
        return {p.x, p.y};
    }
    // A screen point over land that is not the player's, in the middle of the screen's height.
    Vec2 OffOwnLand() const {
        for (float x = 100; x < 1000; x += 20) {
            for (float y = 700; y < 1300; y += 20) {
                Node* n = NodeQuery::At(camera->ScreenToWorld({x, y}));
                if (n && n->Fraction() != 0) {
                    return {x, y};
                }
            }
        }
        return {540, 960};
    }
    void Drag(Vec2 from, Vec2 to) {
        Input::InjectPointerDown(from);
        engine.RunFrames(1);
        Input::InjectPointerMove((from + to) * 0.5f);
        engine.RunFrames(1);
        Input::InjectPointerMove(to);
        engine.RunFrames(1);
        Input::InjectPointerUp(to);
        engine.RunFrames(1);
    }

    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 5, .LogToFile = false}};
    GameManager* gm = nullptr;
    Camera* camera = nullptr;
    BattleZoom* zoom = nullptr;
};

TEST_F(BattleZoomTest, ADragOffOwnNodesPansAndOneOnThemSends) {
    ASSERT_TRUE(zoom->StartsCloser());
    EXPECT_NEAR(camera->OrthographicSize(), zoom->LargestSize(), 1e-4f);
    // In the middle of the framing, close in, so a short drag is nowhere near its edges: the ground
    // under the finger follows it, both ways.
    camera->SetOrthographicSize(zoom->SmallestSize());
    camera->Object().SetPosition(zoom->WholePose().Position);
    Vec2 from = OffOwnLand();
    const Vec3 before = camera->Object().Position();
    for (Vec2 step : {Vec2{120, 60}, Vec2{-240, -120}}) {
        const Vec3 ground = camera->ScreenToWorld(from);
        Drag(from, from + step);
        EXPECT_NEAR((camera->ScreenToWorld(from + step) - ground).XY().Length(), 0, 0.02f);
        from = from + step;
    }
    EXPECT_GT((camera->Object().Position() - before).XY().Length(), 0.1f) << "the map moved";
    // From the HUD (the pause button, the banner): the map stays.
    Vec2 onUi{-1, -1};
    for (float y = 1900; y > 0 && onUi.x < 0; y -= 10) {
        for (float x = 10; x < 1080 && onUi.x < 0; x += 10) {
            if (UiPointer::Raycast({x, y})) {
                onUi = {x, y};
            }
        }
    }
    ASSERT_GE(onUi.x, 0) << "the HUD takes taps somewhere";
    const Vec3 under = camera->Object().Position();
    Drag(onUi, onUi + Vec2{150, -300});
    EXPECT_EQ(camera->Object().Position(), under);
    // From the player's own node: the camera stays and the node sends.
    Node* own = Own();
    ASSERT_NE(own, nullptr);
    Vec3 still = camera->Object().Position();
    Drag(ScreenOf(own->WorldPosition()), OffOwnLand());
    EXPECT_EQ(camera->Object().Position(), still);
    EXPECT_GT(own->NodeAnimator().TriggerCount("Attack"), 0);
}

TEST_F(BattleZoomTest, ZoomKeepsItsFocusStaysBetweenItsLimitsAndTheBandStaysOverTheMap) {
    // In the middle of the map, a little further out than the nearest view.
    camera->SetOrthographicSize(zoom->SmallestSize() * 1.5f);
    camera->Object().SetPosition(zoom->WholePose().Position);
    const Vec2 focus{300, 1100};
    const Vec3 ground = camera->ScreenToWorld(focus);
    Input::InjectZoom(focus, 1.5f);
    engine.RunFrames(1);
    EXPECT_NEAR(camera->OrthographicSize(), zoom->SmallestSize(), 1e-3f);
    EXPECT_NEAR((camera->ScreenToWorld(focus) - ground).XY().Length(), 0, 0.02f);
    // However far the wheel turns, no closer than the nearest view, no further out than the readable one.
    Input::InjectZoom(focus, 50);
    engine.RunFrames(1);
    EXPECT_NEAR(camera->OrthographicSize(), zoom->SmallestSize(), 1e-4f);
    Input::InjectZoom(focus, 0.02f);
    engine.RunFrames(1);
    EXPECT_NEAR(camera->OrthographicSize(), zoom->LargestSize(), 1e-4f);
    // Long pans every way: the band's edge stops at the map's edge where the map is the wider, and the
    // map stays centred in the band where it is the narrower.
    const Rect band = zoom->Band(), map = zoom->MapBox();
    for (Vec2 step : {Vec2{3000, 0}, Vec2{-6000, 0}, Vec2{0, 3000}, Vec2{0, -6000}}) {
        for (int i = 0; i < 4; ++i) {
            Drag(OffOwnLand(), OffOwnLand() + step * 0.25f);
        }
        const Vec2 low = camera->ScreenToWorld({band.x, band.y}).XY();
        const Vec2 high = camera->ScreenToWorld({band.x + band.width, band.y + band.height}).XY();
        for (int axis = 0; axis < 2; ++axis) {
            const float lo = axis ? low.y : low.x, hi = axis ? high.y : high.x;
            const float mapLo = axis ? map.y : map.x, mapHi = mapLo + (axis ? map.height : map.width);
            if (hi - lo < mapHi - mapLo) {
                EXPECT_GE(lo, mapLo - 1e-3f) << "axis " << axis;
                EXPECT_LE(hi, mapHi + 1e-3f) << "axis " << axis;
            } else {
                EXPECT_NEAR(lo + hi, mapLo + mapHi, 1e-3f) << "axis " << axis;
            }
        }
    }
    EXPECT_NEAR(camera->OrthographicSize(), zoom->LargestSize(), 1e-4f) << "a pan leaves the size";
}

TEST_F(BattleZoomTest, ASecondFingerTurnsAGatherIntoAPinchThatSendsNothing) {
    Node* own = Own();
    ASSERT_NE(own, nullptr);
    auto* input = engine.GetWorld().FindObjectOfType<MultiControlSystem>();
    ASSERT_NE(input, nullptr);
    Input::InjectPointerDown(ScreenOf(own->WorldPosition()));
    engine.RunFrames(1);
    ASSERT_EQ(input->LineCount(), 1);
    Input::InjectPointerCancel(ScreenOf(own->WorldPosition()));
    Input::InjectZoom({540, 960}, 1.2f);
    engine.RunFrames(1);
    EXPECT_EQ(input->LineCount(), 0);
    EXPECT_LT(camera->OrthographicSize(), zoom->LargestSize());
    Input::InjectPointerUp(OffOwnLand());
    engine.RunFrames(1);
    EXPECT_EQ(own->NodeAnimator().TriggerCount("Attack"), 0);
}

} // namespace
} // namespace fb
