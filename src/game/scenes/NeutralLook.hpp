#pragma once
// The shared look of neutral nodes: a plain ball in the neutral colour, a face and a hat from the
// catalogue, and the soft grey that neutral regions are filled with.

#include <memory>

#include "engine/render/Sprite.hpp"

namespace fb {

class FractionComplect;
class SkinArray;
struct SceneLook;

// A 256 px ball on the flags' canvas (radius 116 at the centre), shaded like the flag balls.
SpritePtr NeutralBallSprite(const SceneLook& look);
std::shared_ptr<FractionComplect> NeutralComplect(const SkinArray& catalogue, const SceneLook& look);

} // namespace fb
