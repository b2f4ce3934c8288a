#pragma once
// Draws a sprite at its object's transform (position, rotation and scale, a negative scale mirrors),
// tinted by a colour whose alpha fades it.

#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace fb {

class SpriteRenderer : public WorldDrawable {
public:
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    void SetFlipY(bool flip) { _flipY = flip; }
    // The sprite's rectangle in world space: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(Vec3 out[4]) const;

    void Draw(RenderContext& context) const override;

private:
    SpritePtr _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace fb
