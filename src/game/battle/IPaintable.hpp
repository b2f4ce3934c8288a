#pragma once
// Anything whose body a fraction's painter dresses.

#include "game/battle/SpriteLayer.hpp"

namespace fb {

class IPaintable {
public:
    virtual ~IPaintable() = default;
    // The layer that carries the fraction's body sprite.
    virtual SpriteLayer& SkinSprite() = 0;
};

} // namespace fb
