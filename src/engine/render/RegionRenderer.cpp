#include "engine/render/RegionRenderer.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/Triangulation.hpp"

namespace fb {

void RegionRenderer::SetRings(std::vector<std::vector<Vec2>> rings) {
    _rings = std::move(rings);
    _triangles.clear();
    for (auto& ring : _rings) {
        if (ring.size() >= 2 && ring.front() == ring.back()) {
            ring.pop_back();
        }
        _triangles.push_back(TriangulateRing(ring));
    }
}

Color RegionRenderer::BorderColor() const {
    if (_border) {
        return *_border;
    }
    return {_fill.r * 0.6f, _fill.g * 0.6f, _fill.b * 0.6f, _fill.a};
}

bool RegionRenderer::ContainsLocal(Vec2 p) const {
    for (const auto& ring : _rings) {
        bool inside = false;
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Vec2 &a = ring[i], &b = ring[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

void RegionRenderer::Draw(RenderContext& context) const {
    if (!context.View()) {
        return;
    }
    SDL_Color fill = RenderContext::ToSdl(_fill);
    float pixelsPerUnit = float(context.Height()) / (2.0f * context.View()->OrthographicSize());
    float border = _borderWidth * pixelsPerUnit;
    Color borderColor = BorderColor();
    Color feather = borderColor;
    feather.a *= 0.35f;
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_FPoint> outline;
    for (std::size_t r = 0; r < _rings.size(); ++r) {
        const auto& ring = _rings[r];
        vertices.clear();
        outline.clear();
        for (Vec2 p : ring) {
            SDL_FPoint s = context.Project(Object().TransformPoint({p.x, p.y, 0}));
            vertices.push_back({s, fill, {0, 0}});
            outline.push_back(s);
        }
        if (fill.a > 0) {
            context.Triangles(vertices, _triangles[r]);
        }
        // A wider faint stroke under the border softens the stair-steps of the polygon edge.
        if (border > 0) {
            context.Polyline(outline, border + 1.5f, feather, true);
            context.Polyline(outline, border, borderColor, true);
        }
    }
}

} // namespace fb
