/*
 * Sets the sprite's alpha from the held pointer's distance, and clears it at the start and on
 * release.
 */
#include "game/battle/MouseCircle.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/NodeQuery.hpp"

namespace fb {

void MouseCircle::OnFirstFrame() {
    sprite.Tint = {1, 1, 1, 0};
}

void MouseCircle::OnFrame() {
    if (Input::PointerHeld()) {
        Vec2 d = Object().Position().XY() - NodeQuery::PointerWorld().XY();
        // At distance 0.1, a is 0.15 and the alpha 0.3.
        float a = 0.25f - d.Length();
        float alpha = a < 0 ? 0.0f : 2.0f * std::min(a, 0.25f);
        sprite.Tint = {1, 1, 1, alpha};
    }
    if (Input::PointerUp()) {
        sprite.Tint = {1, 1, 1, 0};
    }
}

} // namespace fb
