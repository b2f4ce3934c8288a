#pragma once
// A highlight that fades in as the held pointer comes within 0.25 world units, to alpha 0.5 under it.

#include "engine/core/Component.hpp"
#include "game/battle/SpriteLayer.hpp"

namespace fb {

class MouseCircle : public Component {
public:
    SpriteLayer sprite;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

} // namespace fb
