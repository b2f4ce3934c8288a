#pragma once
// A line through two or more points in world space, of a width in world units and one colour. Pooled lines
// are shown and hidden with the component's enabled flag.

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace fb {

class LineRenderer : public WorldDrawable {
public:
    Vec3 GetPosition(int index) const { return _points.at(std::size_t(index)); }
    void SetPosition(int index, Vec3 point) { _points.at(std::size_t(index)) = point; }
    void SetPositions(std::vector<Vec3> points) { _points = std::move(points); }
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    void Draw(RenderContext& context) const override;

private:
    std::vector<Vec3> _points{Vec3{}, Vec3{}};
    float _width = 0.1f;
    Color _color = Color::White();
    bool _loop = false;
};

} // namespace fb
