/*
 * Steps an Animator by hand through a small three-state controller and checks state, pose and clip
 * events along the way. A builder makes the controller, and one test drives it with a trigger, a
 * clip that runs out and an integer. Each check depends on the time built up by the Advance calls
 * before it, so they cannot be reordered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

// Idle bobs the ball; "Hit" squashes it once and returns to Idle; the "Idle" integer picks a variant.
std::shared_ptr<AnimatorController> BallController() {
    auto c = std::make_shared<AnimatorController>();
    c->States.push_back(
        {"Idle", 1.0f, true, {{"Ball", AnimProperty::PositionY, {{0, 0}, {0.5f, 1}, {1, 0}}}}, {}});
    c->States.push_back({"Hit",
                         0.2f,
                         false,
                         {{"Ball", AnimProperty::ScaleY, {{0, 1}, {0.1f, 0.5f}, {0.2f, 1}}}},
                         {{0.1f, "squash"}}});
    c->States.push_back({"Idle2", 1.0f, true, {{"Ball", AnimProperty::RotationZ, {{0, 0}, {1, 90}}}}, {}});
    c->DefaultState = "Idle";
    // The row without a source state takes the Hit trigger, the row ending in true waits for the
    // Hit clip to end, and the other two compare the Idle integer with 2 and 0.
    c->Transitions = {{"", "Hit", "Hit", "", 0, false},
                      {"Hit", "Idle", "", "", 0, true},
                      {"Idle", "Idle2", "", "Idle", 2, false},
                      {"Idle2", "Idle", "", "Idle", 0, false}};
    return c;
}

TEST(AnimatorTest, TriggersIntegersClipEndsAndEvents) {
    Engine engine{{.Seed = 1}};
    SceneObject* node = engine.GetWorld().CreateObject("node");
    SceneObject* ball = engine.GetWorld().CreateObject("Ball", node);
    auto* animator = node->AddComponent<Animator>();
    animator->SetController(BallController());
    std::vector<std::string> events;
    animator->OnClipEvent.Subscribe([&](const std::string& e) { events.push_back(e); });

    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->Advance(0.5f);
    EXPECT_NEAR(ball->LocalPosition().y, 1, 1e-4);

    animator->SetTrigger("Hit");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Hit");
    EXPECT_FALSE(animator->IsTriggerSet("Hit")) << "a transition uses its trigger up";
    animator->Advance(0.05f);
    // Linear keys give 0.75 at 0.05 s (between 1 and 0.5) and again at 0.15 s (between 0.5 and 1),
    // so the check holds whether or not the step that took the trigger also moved the clip.
    EXPECT_NEAR(ball->LocalScale().y, 0.75f, 0.15f);
    animator->Advance(0.1f);
    EXPECT_EQ(events, std::vector<std::string>{"squash"});
    animator->Advance(0.3f);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "a one-shot clip hands back at its end";

    animator->SetInteger("Idle", 2);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Idle2");
    animator->SetInteger("Idle", 0);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

} // namespace
} // namespace fb
