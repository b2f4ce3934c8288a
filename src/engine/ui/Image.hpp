#pragma once
// A UI image: a sprite stretched over its rectangle, or a plain colour when it has no sprite. A filled
// image shows only part of itself, from FillStart to FillAmount of its width (the left part, unless it
// starts further in).

#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace fb {

class Image : public Graphic {
public:
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    bool Filled() const { return _filled; }
    void SetFilled(bool filled) { _filled = filled; }
    float FillAmount() const { return _fill; }
    void SetFillAmount(float amount) { _fill = Clamp01(amount); }
    void SetFillStart(float start) { _fillStart = Clamp01(start); }
    // Keeps the sprite's aspect inside the rectangle (centred).
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Draw(RenderContext& context, float scale, float alpha) const override;

private:
    SpritePtr _sprite;
    bool _filled = false;
    float _fill = 1;
    float _fillStart = 0;
    bool _preserveAspect = false;
};

} // namespace fb
