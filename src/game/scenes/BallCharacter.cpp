/*
 * Defines how the ball character moves and how its objects are put together.
 * BallAnimatorController turns the timings and strengths of a SceneLook into clips and the
 * transitions between them, and BuildBallCharacter creates the objects and attaches an animator
 * running such a controller. The clips find the object they move by the rig's name, which both
 * sides take from the same constant. BallRadius works out the drawn size of a battle ball from the
 * scales along that chain.
 */
#include "game/scenes/BallCharacter.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/Node.hpp"
#include "game/scenes/SceneLook.hpp"

namespace fb {

namespace {
// Tracks address their target by this name, so the object created in BuildBallCharacter must carry
// it or the clips would move nothing.
constexpr const char* RigName = "Rig";
// Hats are drawn on a 256 x 384 canvas whose lower 256 x 256 is the ball: the image's centre sits
// 64 px above the ball's.
constexpr float HatLift = 0.64f;

AnimTrack Track(AnimProperty property, std::vector<Keyframe> keys) {
    return AnimTrack{RigName, property, std::move(keys)};
}

AnimationClip Clip(std::string name, float duration, bool loop, std::vector<AnimTrack> tracks) {
    AnimationClip clip;
    clip.Name = std::move(name);
    clip.Duration = duration;
    clip.Loop = loop;
    clip.Tracks = std::move(tracks);
    return clip;
}
} // namespace

// Key times are fractions of a clip's length, so changing a duration in the look stretches the
// whole movement evenly. With IdleSeconds 2 and IdleSquash 0.1, Idle0 reaches height 1.1 and width
// 0.95 after 1 second and is back at 1 after 2.
std::shared_ptr<const AnimatorController> BallAnimatorController(const SceneLook& look) {
    auto controller = std::make_shared<AnimatorController>();
    const float d = look.IdleSeconds;
    const float s = look.IdleSquash;
    const float b = look.IdleBounce;
    const float w = look.IdleWobble;
    // Every clip starts and ends on the rest pose, so hopping between them never jumps.
    controller->States = {
        Clip("Rest", 0, false, {}),
        Clip("Idle0", d, false,
             {Track(AnimProperty::ScaleY, {{0, 1}, {d * 0.5f, 1 + s}, {d, 1}}),
              Track(AnimProperty::ScaleX, {{0, 1}, {d * 0.5f, 1 - s * 0.5f}, {d, 1}})}),
        Clip("Idle1", d, false,
             {Track(AnimProperty::PositionY, {{0, 0}, {d * 0.15f, 0}, {d * 0.4f, b}, {d * 0.65f, 0}, {d, 0}}),
              Track(AnimProperty::ScaleY,
                    {{0, 1}, {d * 0.15f, 1 - s}, {d * 0.4f, 1 + s}, {d * 0.65f, 1 - s}, {d * 0.8f, 1}})}),
        Clip("Idle2", d, false,
             {Track(AnimProperty::RotationZ, {{0, 0}, {d * 0.25f, w}, {d * 0.75f, -w}, {d, 0}})}),
        Clip("Idle3", d, false,
             {Track(AnimProperty::PositionX, {{0, 0}, {d * 0.3f, b * 0.6f}, {d * 0.7f, -b * 0.6f}, {d, 0}}),
              Track(AnimProperty::RotationZ, {{0, 0}, {d * 0.3f, -w * 0.5f}, {d * 0.7f, w * 0.5f}, {d, 0}})}),
        Clip("Attack", look.AttackSeconds, false,
             {Track(AnimProperty::ScaleX,
                    {{0, 1}, {look.AttackSeconds * 0.4f, 1.18f}, {look.AttackSeconds, 1}}),
              Track(AnimProperty::ScaleY,
                    {{0, 1}, {look.AttackSeconds * 0.4f, 0.86f}, {look.AttackSeconds, 1}}),
              Track(AnimProperty::PositionX,
                    {{0, 0}, {look.AttackSeconds * 0.4f, 0.3f}, {look.AttackSeconds, 0}})}),
        Clip(
            "Hit", look.HitSeconds, false,
            {Track(AnimProperty::ScaleX, {{0, 1},
                                          {look.HitSeconds * 0.3f, 0.82f},
                                          {look.HitSeconds * 0.7f, 1.08f},
                                          {look.HitSeconds, 1}}),
             Track(AnimProperty::ScaleY, {{0, 1},
                                          {look.HitSeconds * 0.3f, 1.14f},
                                          {look.HitSeconds * 0.7f, 0.95f},
                                          {look.HitSeconds, 1}}),
             Track(
                 AnimProperty::RotationZ,
                 {{0, 0}, {look.HitSeconds * 0.3f, -9}, {look.HitSeconds * 0.7f, 5}, {look.HitSeconds, 0}})}),
        Clip("Win", look.WinSeconds, true,
             {Track(AnimProperty::PositionY, {{0, 0},
                                              {look.WinSeconds * 0.2f, 0},
                                              {look.WinSeconds * 0.55f, b * 4},
                                              {look.WinSeconds, 0}}),
              Track(AnimProperty::ScaleY, {{0, 1},
                                           {look.WinSeconds * 0.12f, 1 - s * 2},
                                           {look.WinSeconds * 0.3f, 1 + s},
                                           {look.WinSeconds * 0.9f, 1},
                                           {look.WinSeconds, 1 - s}}),
              Track(AnimProperty::RotationZ, {{0, 0}, {look.WinSeconds * 0.55f, w}, {look.WinSeconds, 0}})}),
    };
    // Reduced motion: a hit no longer shakes the ball (it is the battle's most frequent movement); the
    // state still plays, for its length, so the rest of the animation runs as before.
    if (look.ReducedMotion) {
        // The states can still be edited here; callers get the controller as a pointer to const,
        // because several characters may share it.
        for (auto& state : controller->States) {
            if (state.Name == "Hit") {
                state.Tracks.clear();
            }
        }
    }
    // The states and transitions refer to each other by these strings, so renaming a clip means
    // changing it in the transitions below as well.
    controller->DefaultState = "Rest";
    auto& t = controller->Transitions;
    // Triggers first: they cut into any state, and "Hit" twice restarts the shake.
    t.push_back({.To = "Hit", .Trigger = "Hit"});
    t.push_back({.To = "Attack", .Trigger = "Attack"});
    t.push_back({.To = "Win", .Trigger = "Win"});
    // Idle variants are picked only at rest, so a chosen variant always plays out whole.
    for (int v = 0; v <= 3; ++v) {
        // An "Idle" value of 2 leads from Rest to Idle2; a value outside 0 to 3, such as -1,
        // matches none of these transitions and leaves the ball at rest.
        t.push_back({.From = "Rest", .To = "Idle" + std::to_string(v), .Integer = "Idle", .Equals = v});
    }
    // Win is left out because it loops: it has no way back to Rest and runs until another trigger
    // cuts in.
    for (const char* state : {"Idle0", "Idle1", "Idle2", "Idle3", "Attack", "Hit"}) {
        t.push_back({.From = state, .To = "Rest", .AtEnd = true});
    }
    return controller;
}

// Multiplies the scales of the node, its main ball and the character by half the ball's width.
// Node scale 1, ball scale 0.5 and character scale 0.8 give 0.5 * 0.8 * 1.28 = 0.512. A node
// without a main ball yields 0, which makes an arrow end at the node's centre. Only local scales
// are read, so a scaled parent above the node would not be counted.
float BallRadius(const Node& node, float characterScale) {
    SceneObject* ball = node.MainBall();
    float ballScale = ball ? std::fabs(ball->LocalScale().y) : 0;
    // The absolute values keep the radius positive when an object is mirrored by a negative scale.
    return std::fabs(node.Object().LocalScale().y) * ballScale * characterScale * BallWorldSize * 0.5f;
}

// Root holds the character's size and Rig takes the animation. The clips write scales around 1, so
// on Root they would overwrite the given size. Their offsets are scaled by Root too: the 0.3 lunge
// of Attack moves a character of scale 0.5 by 0.15.
BallCharacter BuildBallCharacter(World& world, SceneObject* parent, float scale, const SceneLook& look,
                                 std::shared_ptr<const AnimatorController> controller) {
    BallCharacter c;
    c.Root = world.CreateObject("Character", parent);
    c.Root->SetLocalScale({scale, scale, scale});
    c.Rig = world.CreateObject(RigName, c.Root);
    // All layers lie at the same depth, so what covers what depends on the sorting orders from the
    // look. No sprite is set here.
    auto layer = [&](const char* name, int order, float lift) {
        SceneObject* o = world.CreateObject(name, c.Rig);
        o->SetLocalPosition({0, lift, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSortingOrder(order);
        return r;
    };
    c.Body = layer("Body", look.BodyOrder, 0);
    c.Eyes = layer("Eyes", look.FaceOrder, 0);
    c.Mouth = layer("Mouth", look.FaceOrder, 0);
    c.Hat = layer("Hat", look.HatOrder, HatLift);
    c.Anim = c.Root->AddComponent<Animator>();
    c.Anim->SetController(std::move(controller));
    return c;
}

} // namespace fb
