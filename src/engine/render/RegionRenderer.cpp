#include "engine/render/RegionRenderer.hpp"

#include <algorithm>
#include <cmath>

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

namespace {
// The part of a convex polygon on the left of the directed edge a -> b.
std::vector<Vec2> ClipLeft(const std::vector<Vec2>& polygon, Vec2 a, Vec2 b) {
    std::vector<Vec2> out;
    auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        float sp = side(p), sq = side(q);
        if (sp >= 0) {
            out.push_back(p);
        }
        if ((sp >= 0) != (sq >= 0)) {
            float t = sp / (sp - sq);
            out.push_back(p + (q - p) * t);
        }
    }
    return out;
}
} // namespace

float RegionRenderer::ReachFrom(Vec2 point) const {
    float reach = 0;
    for (const auto& ring : _rings) {
        for (Vec2 p : ring) {
            reach = std::max(reach, (p - point).Length());
        }
    }
    return reach;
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
        if (_spread && _spread->Radius > 0) {
            DrawSpread(context, ring, _triangles[r]);
        }
        // A wider faint stroke under the border softens the stair-steps of the polygon edge.
        if (border > 0) {
            context.Polyline(outline, border + 1.5f, feather, true);
            context.Polyline(outline, border, borderColor, true);
        }
    }
}

void RegionRenderer::DrawSpread(RenderContext& context, const std::vector<Vec2>& ring,
                                const std::vector<int>& triangles) const {
    // Each triangle of the ring is cut by the circle's polygon, convex against convex, edge by edge.
    constexpr int Sides = 40;
    const Spread& spread = *_spread;
    // The polygon's edges touch the circle from outside, so the disc is never drawn short of its radius.
    float r = spread.Radius / std::cos(Pi / Sides);
    std::vector<Vec2> circle;
    for (int i = 0; i < Sides; ++i) {
        float a = 2 * Pi * float(i) / Sides;
        circle.push_back(spread.Centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    SDL_Color color = RenderContext::ToSdl(spread.Fill);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::vector<Vec2> piece = {ring[std::size_t(triangles[t])], ring[std::size_t(triangles[t + 1])],
                                   ring[std::size_t(triangles[t + 2])]};
        // Counter-clockwise, so "inside" is on the left of every edge.
        Vec2 a = piece[0], b = piece[1], c = piece[2];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) {
            std::swap(piece[1], piece[2]);
        }
        for (int i = 0; i < Sides && piece.size() >= 3; ++i) {
            piece = ClipLeft(piece, circle[std::size_t(i)], circle[std::size_t((i + 1) % Sides)]);
        }
        if (piece.size() < 3) {
            continue;
        }
        int first = int(vertices.size());
        for (Vec2 p : piece) {
            vertices.push_back({context.Project(Object().TransformPoint({p.x, p.y, 0})), color, {0, 0}});
        }
        for (int i = 1; i + 1 < int(piece.size()); ++i) {
            indices.insert(indices.end(), {first, first + i, first + i + 1});
        }
    }
    context.Triangles(vertices, indices);
}

} // namespace fb
