#pragma once
// What a sprite renderer of the battle shows, kept as plain data so the battle runs without rendering;
// the presentation reads it every frame.

#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"

namespace fb {

struct SpriteLayer {
    SpritePtr Sprite;
    Color Tint{1, 1, 1, 1};
    bool Enabled = true;
};

} // namespace fb
