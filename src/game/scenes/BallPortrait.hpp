#pragma once
// A ball drawn with UI images for the menu's pop-ups: its flag, the face over it and the hat on top.

#include "engine/core/Math.hpp"

namespace fb {

class SceneObject;
class SkinPackDisplay;
class World;

// Adds the portrait ("Portrait", centred at offset in parent) and the display that paints it.
SkinPackDisplay* AddBallPortrait(World& world, SceneObject* parent, Vec2 offset, float size);

} // namespace fb
