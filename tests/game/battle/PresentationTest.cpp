/*
 * Checks what a player sees and hears around a battle: count labels, the tutorial hand, ball
 * sounds, camera moves and the ad timer. A test builds objects in the fixture's world, sets up a
 * component, runs frames or seconds of engine time, then reads back scales, positions, sound state
 * or counters. The expected values are small sums over the inputs, so a changed curve or duration
 * needs its checks changed too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationCurve.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/ads/TimeSinceLastAds.hpp"
#include "game/battle/BallSounder.hpp"
#include "game/battle/CamIn.hpp"
#include "game/battle/CameraOperator.hpp"
#include "game/battle/TutorialArrow.hpp"
#include "game/battle/UnitCountShower.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

class PresentationTest : public ::testing::Test {
protected:
    // Input is static, so a press injected by one test would otherwise still be there for the
    // next.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    Camera* MainCamera(float size) {
        Camera* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        return camera;
    }

    // Built in this order and destroyed in reverse: the directory exists before the engine gets
    // its path and outlasts the engine.
    test::TempDir dir;
    Engine engine{{.DataDir = dir.Path(), .Seed = 7}};
    World& world = engine.GetWorld();
};

TEST_F(PresentationTest, MirroredNodeShowsItsCountUnmirrored) {
    struct Case {
        float NodeScaleX;
        Vec3 Label;
    };
    // Under a node scaled -1 the label shrinks from 0.05 to 0.02 as well as flipping x, and -1 *
    // -0.02 = 0.02 overall. An unmirrored node leaves the label's scale alone.
    const Case cases[] = {{-1, {-0.02f, 0.02f, 0.02f}}, {1, {0.05f, 0.05f, 0.05f}}};
    for (const Case& c : cases) {
        SceneObject* node = world.CreateObject("Node");
        node->SetLocalScale({c.NodeScaleX, 1, 1});
        SceneObject* label = world.CreateObject("Count", node);
        label->SetLocalScale({0.05f, 0.05f, 0.05f});
        auto* shower = node->AddComponent<UnitCountShower>();
        shower->CountText = label->AddComponent<WorldText>()->GetHandle<WorldText>();
        engine.RunFrames(1);
        shower->UpdateCount(37);
        EXPECT_EQ(label->LocalScale(), c.Label) << c.NodeScaleX;
        // Mirrored node and unmirrored label multiply back to a label that reads left to right.
        EXPECT_GT(label->LossyScale().x, 0) << c.NodeScaleX;
        EXPECT_EQ(label->GetComponent<WorldText>()->Text(), "37");
    }
}

TEST_F(PresentationTest, AnyReleaseEndsTheTutorialForGood) {
    SceneObject* hand = world.CreateObject("Hand");
    auto* arrow = hand->AddComponent<TutorialArrow>();
    arrow->StartPos = {1, 2};
    arrow->EndPos = {5, 2};
    // The curve climbs from 0 to 1 in 2 s, so after 1 s the hand is halfway: 1 + 0.5 * (5 - 1) =
    // 3. On the first frame it is at StartPos, lifted by 0.1 in y.
    arrow->SetAnimationCurve(AnimationCurve::Linear(0, 0, 2, 1));

    engine.RunFrames(1);
    EXPECT_NEAR(hand->Position().x, 1, 1e-4);
    EXPECT_NEAR(hand->Position().y, 2.1f, 1e-4);
    engine.RunSeconds(1);
    EXPECT_NEAR(hand->Position().x, 3, 0.1);
    // A held press is not a release: the stroke keeps playing.
    Input::InjectPointerDown({3, 3});
    engine.RunFrames(2);
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_FALSE(TutorialArrow::IsFinished());

    // Released over empty screen: nothing is sent, the tutorial still ends.
    Input::InjectPointerUp({3, 3});
    engine.RunFrames(1);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(TutorialArrow::IsFinished());
    engine.RunFrames(1); // the store is written at the end of the frame

    // A later run reads it back from the save file.
    Engine next{{.DataDir = dir.Path(), .Seed = 7}};
    EXPECT_TRUE(SaveStore::LoadBool("TUTOR_FINISH", false));
}

TEST_F(PresentationTest, VoicesOffKeepsSounderSilentAndTheSettingIsReadOnce) {
    const auto clip = std::make_shared<AudioClip>("hit", 0.5);
    auto makeSounder = [&] {
        SceneObject* ball = world.CreateObject("Ball");
        ball->AddComponent<AudioSource>();
        auto* sounder = ball->AddComponent<BallSounder>();
        sounder->Get = {clip};
        sounder->Lose = {clip};
        return sounder;
    };
    BallSounder* early = makeSounder(); // "Voices" absent: off
    // This frame must come before the setting changes: by its end the early sounder has taken its
    // value, and it stays off once Voices is 1.
    engine.RunFrames(1);
    Settings::SetInt("Voices", 1);
    BallSounder* late = makeSounder();
    engine.RunFrames(1);

    early->PlayGet();
    early->PlayLose();
    early->Play(clip);
    EXPECT_FALSE(early->IsOn());
    EXPECT_FALSE(early->Audio()->IsPlaying());

    late->PlayGet();
    EXPECT_TRUE(late->IsOn());
    EXPECT_TRUE(late->Audio()->IsPlaying());
    // The pitch is shifted within a tenth either way.
    EXPECT_NEAR(late->Audio()->Pitch(), 1, 0.1f + 1e-5f);
}

TEST_F(PresentationTest, CamInReachesStageSizeAfterThreeSecondsAndRemovesItself) {
    Camera* camera = MainCamera(5);
    auto* zoom = world.CreateObject("Intro")->AddComponent<CamIn>();
    // The curve's value is a share of the size set below: 0.5 * 7.5 = 3.75 on the first frame, 1 *
    // 7.5 = 7.5 from 3 s on. The camera's own 5 plays no part.
    zoom->SetAnimationCurve(AnimationCurve::EaseInOut(0, 0.5f, 3, 1));
    zoom->SetSize(7.5f);
    // Kept because the object outlives its CamIn; zoom must not be used once the component has
    // removed itself.
    SceneObject* intro = &zoom->Object();

    engine.RunFrames(1);
    EXPECT_NEAR(camera->OrthographicSize(), 3.75f, 1e-3);
    engine.RunSeconds(1.5);
    EXPECT_GT(camera->OrthographicSize(), 3.75f);
    EXPECT_LT(camera->OrthographicSize(), 7.5f);
    EXPECT_NE(intro->GetComponent<CamIn>(), nullptr);

    engine.RunSeconds(1.6);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.5f);
    EXPECT_EQ(intro->GetComponent<CamIn>(), nullptr);
    // Gone for good: the size is left to whoever owns the camera now.
    camera->SetOrthographicSize(4);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 4);
}

TEST_F(PresentationTest, CameraMovesToPanelPoseAndBackWhilePanelIsInactive) {
    ConnectBattleHooks(); // the moves run on the front end's shared runner
    Camera* camera = MainCamera(6);
    camera->Object().SetPosition({0, 0, -10});
    SceneObject* panel = world.CreateObject("Panel");
    // Switched off before the component is added, so that switching the panel on below is what
    // starts the move.
    panel->SetActive(false);
    auto* op = panel->AddComponent<CameraOperator>();
    op->SetCamera(camera->GetHandle<Camera>());
    op->SetTargetPosition({2, 4, -10});
    op->SetTargetRotation({0, 0, 90});
    op->SetTargetCamSize(3);
    engine.RunFrames(1);

    panel->SetActive(true);
    // At 0.2 s the size is still between 6 and 3, and by 0.4 s the move is over, so a duration
    // outside that span breaks these checks.
    engine.RunSeconds(0.2);
    EXPECT_GT(camera->OrthographicSize(), 3);
    EXPECT_LT(camera->OrthographicSize(), 6);
    engine.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3);
    EXPECT_NEAR(camera->Object().Position().y, 4, 1e-4);
    EXPECT_NEAR(camera->Object().EulerAngles().z, 90, 1e-2);
    EXPECT_FALSE(op->IsMoving());

    // Closing the panel starts the way back. The test never hands over the old pose, so the
    // operator has to remember size 6 and position (0, 0, -10) itself.
    panel->SetActive(false);
    engine.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 6);
    EXPECT_NEAR(camera->Object().Position().y, 0, 1e-4);
    EXPECT_NEAR(camera->Object().Position().z, -10, 1e-4);
}

TEST_F(PresentationTest, SecondsSinceLastAdCountInRealTimeWithOneCounter) {
    TimeSinceLastAds::Sec() = 5;
    SceneObject* first = world.CreateObject("Ads timer");
    first->AddComponent<TimeSinceLastAds>();
    SceneObject* copy = world.CreateObject("Ads timer copy");
    copy->AddComponent<TimeSinceLastAds>();
    // Taken while the copy still exists: the handle turns false once the object is gone, where the
    // raw pointer would dangle.
    Handle<SceneObject> copyHandle = copy->GetHandle();
    engine.Time().Scale = 0; // a paused game keeps counting
    engine.RunFrames(2);
    // 5 + 1 = 6; two live counters would have made it 7.
    EXPECT_EQ(TimeSinceLastAds::Sec(), 6); // one at once, from the single live counter
    EXPECT_FALSE(copyHandle) << "the second counter removes its own object";
    // Three seconds at 60 frames each, plus one frame so the third second is surely complete: 6 +
    // 3 = 9.
    for (int i = 0; i < 3 * 60 + 1; ++i) {
        engine.Frame(Engine::HeadlessDelta);
    }
    EXPECT_EQ(TimeSinceLastAds::Sec(), 9);
}

} // namespace
} // namespace fb
