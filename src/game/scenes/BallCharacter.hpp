#pragma once
// The ball character shared by the battle nodes and the menu: a rig of body, eyes, mouth and hat on the
// ball's 256 px canvas, and an animator whose states follow the triggers "Attack", "Hit", "Win" and
// the integer "Idle" (variants 0 to 3).

#include <memory>

#include "engine/animation/Animator.hpp"

namespace fb {

class Node;
class SceneObject;
class SpriteRenderer;
class World;
struct SceneLook;

// Width of the ball in world units at scale 1.
constexpr float BallWorldSize = 2.56f;

struct BallCharacter {
    SceneObject* Root = nullptr; // carries the animator
    SceneObject* Rig = nullptr;  // what the clips move
    SpriteRenderer* Body = nullptr;
    SpriteRenderer* Eyes = nullptr;
    SpriteRenderer* Mouth = nullptr;
    SpriteRenderer* Hat = nullptr;
    Animator* Anim = nullptr;
};

// The states and transitions of the character; one controller serves every character of a scene.
std::shared_ptr<const AnimatorController> BallAnimatorController(const SceneLook& look);
// The world radius of a battle node's ball as it is drawn now (it grows with the count).
float BallRadius(const Node& node, float characterScale);
// A character under parent at the given scale (1: the ball is 2.56 world units across).
BallCharacter BuildBallCharacter(World& world, SceneObject* parent, float scale, const SceneLook& look,
                                 std::shared_ptr<const AnimatorController> controller);

} // namespace fb
