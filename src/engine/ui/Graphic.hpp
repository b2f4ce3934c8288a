#pragma once
// Base of the UI's visible parts (images, texts): a colour, and whether taps stop at it. Needs a
// RectTransform on the same object.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class RenderContext;
class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // A graphic that ignores taps lets them through to what lies below.
    bool IgnoresTaps() const { return _ignoreTaps; }
    void SetIgnoreTaps(bool ignore) { _ignoreTaps = ignore; }
    // Multiplied into the colour when drawn; buttons use it for their pressed and disabled looks.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    RectTransform* GetRectTransform() const;
    // True when the canvas point lies on this graphic.
    virtual bool Hit(Vec2 canvasPoint) const;

    // Called by the canvas only; alpha is the product of the canvas groups above.
    virtual void Draw(RenderContext& context, float scale, float alpha) const = 0;

protected:
    Color DrawColor(float alpha) const {
        return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * alpha};
    }

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _ignoreTaps = false;
};

} // namespace fb
