#pragma once
// A map region: one or more filled polygon rings in its object's local space, tinted per owner, with a
// darker border. The rings come from the stage files.

#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace fb {

class RegionRenderer : public WorldDrawable {
public:
    // Replaces the rings and triangulates them once.
    void SetRings(std::vector<std::vector<Vec2>> rings);
    const std::vector<std::vector<Vec2>>& Rings() const { return _rings; }
    Color FillColor() const { return _fill; }
    void SetFillColor(Color color) { _fill = color; }
    // The border colour: when not set, the fill darkened to 60 %.
    Color BorderColor() const;
    void SetBorderColor(std::optional<Color> color) { _border = color; }
    // Border width in world units.
    float BorderWidth() const { return _borderWidth; }
    void SetBorderWidth(float width) { _borderWidth = width; }
    // True when the local point lies inside one of the rings.
    bool ContainsLocal(Vec2 point) const;

    void Draw(RenderContext& context) const override;

private:
    std::vector<std::vector<Vec2>> _rings;
    std::vector<std::vector<int>> _triangles;
    Color _fill{0.8f, 0.8f, 0.8f, 1};
    std::optional<Color> _border;
    float _borderWidth = 0.05f;
};

} // namespace fb
