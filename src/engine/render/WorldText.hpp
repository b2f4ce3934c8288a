#pragma once
// Text drawn in world space, centred on its object (e.g. the count label over a node). The object's
// scale applies; a negative x scale on the text itself undoes a mirrored parent.

#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace fb {

class WorldText : public WorldDrawable {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Line height in local units of the object (before its scale).
    void SetFontSize(float size) { _fontSize = size; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    void SetBold(bool bold) { _bold = bold; }

    void Draw(RenderContext& context) const override;

private:
    std::string _text;
    float _fontSize = 1;
    Color _color = Color::White();
    bool _bold = true;
};

} // namespace fb
