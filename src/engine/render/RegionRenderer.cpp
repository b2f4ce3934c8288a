#include "engine/render/RegionRenderer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/Triangulation.hpp"

namespace fb {

void RegionRenderer::SetRings(std::vector<std::vector<Vec2>> rings) {
    _rings = std::move(rings);
    _triangles.clear();
    _onScreenFor.clear();
    _marksOnScreenFor.clear();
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
// Room for a triangle cut by every side of the spread's polygon: each cut adds at most one corner.
constexpr int SpreadSides = 40;
using Piece = std::array<Vec2, 3 + SpreadSides + 1>;

// The part of a convex polygon on the left of the directed edge a -> b, written to out; its corner count.
// A polygon wholly on the left is left where it is: then the count is returned as it was and out is
// not written.
int ClipLeft(const Piece& polygon, int count, Vec2 a, Vec2 b, Piece& out, bool& moved) {
    auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::array<float, std::tuple_size_v<Piece>> sides;
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        sides[std::size_t(i)] = side(polygon[std::size_t(i)]);
        whole = whole && sides[std::size_t(i)] >= 0;
    }
    moved = !whole;
    if (whole) {
        return count;
    }
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Vec2 p = polygon[std::size_t(i)], q = polygon[std::size_t((i + 1) % count)];
        float sp = sides[std::size_t(i)], sq = sides[std::size_t((i + 1) % count)];
        if (sp >= 0) {
            out[std::size_t(n++)] = p;
        }
        if ((sp >= 0) != (sq >= 0)) {
            float t = sp / (sp - sq);
            out[std::size_t(n++)] = p + (q - p) * t;
        }
    }
    return n;
}

// Whether a counter-clockwise triangle lies wholly farther than a distance from a point: the point is
// outside it and farther than that from each of its edges.
bool Outside(Vec2 a, Vec2 b, Vec2 c, Vec2 point, float distance) {
    auto far = [&](Vec2 p, Vec2 q) {
        Vec2 edge = q - p, to = point - p;
        float t = std::clamp(Vec2::Dot(to, edge) / std::max(edge.SqrLength(), 1e-20f), 0.0f, 1.0f);
        return (to - edge * t).SqrLength() > distance * distance;
    };
    auto left = [&](Vec2 p, Vec2 q) {
        return (q.x - p.x) * (point.y - p.y) - (q.y - p.y) * (point.x - p.x) >= 0;
    };
    bool inside = left(a, b) && left(b, c) && left(c, a);
    return !inside && far(a, b) && far(b, c) && far(c, a);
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
    std::vector<std::vector<SDL_FPoint>> outlines(_rings.size());
    const auto& onScreen = OnScreen(context);
    for (std::size_t r = 0; r < _rings.size(); ++r) {
        vertices.clear();
        for (Vec2 p : onScreen[r]) {
            SDL_FPoint s{p.x, p.y};
            vertices.push_back({s, fill, {0, 0}});
            outlines[r].push_back(s);
        }
        if (fill.a > 0) {
            context.Triangles(vertices, _triangles[r]);
        }
        if (_spread && _spread->Radius > 0) {
            DrawSpread(context, _rings[r], onScreen[r], _triangles[r]);
        }
    }
    if (_pattern.Kind != FillPattern::Shape::None && _pattern.Ink.a > 0) {
        DrawPattern(context);
    }
    // A wider faint stroke under the border softens the stair-steps of the polygon edge.
    if (border > 0) {
        for (const auto& outline : outlines) {
            context.Polyline(outline, border + 1.5f, feather, true);
            context.Polyline(outline, border, borderColor, true);
        }
    }
}

void RegionRenderer::SetPattern(FillPattern pattern) {
    if (!(pattern == _pattern)) {
        _pattern = pattern;
        _marksFor.clear();
        _marksOnScreenFor.clear();
    }
}

void RegionRenderer::CutMarks() const {
    std::vector<Vec2> world;
    float z = 0;
    for (const auto& ring : _rings) {
        for (Vec2 p : ring) {
            Vec3 w = Object().TransformPoint({p.x, p.y, 0});
            world.push_back(w.XY());
            z = w.z;
        }
    }
    if (world != _marksFor) {
        _marksFor = world;
        _marksZ = z;
        _marks.clear();
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (Vec2 p : world) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // Every mark is cut by every triangle of the region it may touch: convex against convex.
        std::vector<std::vector<Vec2>> marks = _pattern.Marks(lo, hi);
        std::size_t base = 0;
        for (std::size_t r = 0; r < _rings.size(); ++r) {
            const std::vector<int>& tris = _triangles[r];
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                std::vector<Vec2> triangle = {world[base + std::size_t(tris[t])],
                                              world[base + std::size_t(tris[t + 1])],
                                              world[base + std::size_t(tris[t + 2])]};
                Vec2 tlo{std::min({triangle[0].x, triangle[1].x, triangle[2].x}),
                         std::min({triangle[0].y, triangle[1].y, triangle[2].y})};
                Vec2 thi{std::max({triangle[0].x, triangle[1].x, triangle[2].x}),
                         std::max({triangle[0].y, triangle[1].y, triangle[2].y})};
                for (const auto& mark : marks) {
                    Vec2 mlo = mark.front(), mhi = mark.front();
                    for (Vec2 p : mark) {
                        mlo = {std::min(mlo.x, p.x), std::min(mlo.y, p.y)};
                        mhi = {std::max(mhi.x, p.x), std::max(mhi.y, p.y)};
                    }
                    if (mhi.x < tlo.x || mlo.x > thi.x || mhi.y < tlo.y || mlo.y > thi.y) {
                        continue;
                    }
                    std::vector<Vec2> piece = ClipConvex(mark, triangle);
                    if (!piece.empty()) {
                        _marks.push_back(std::move(piece));
                    }
                }
            }
            base += _rings[r].size();
        }
    }
}

void RegionRenderer::DrawPattern(RenderContext& context) const {
    // Nothing of what the marks are cut and projected for moved since the last frame: the same points.
    std::vector<std::uint32_t> key = ProjectionKey(context);
    if (key != _marksOnScreenFor) {
        _marksOnScreenFor = std::move(key);
        CutMarks();
        _marksOnScreen.clear();
        for (const auto& piece : _marks) {
            for (Vec2 p : piece) {
                SDL_FPoint at = context.Project({p.x, p.y, _marksZ});
                _marksOnScreen.push_back({at.x, at.y});
            }
        }
    }
    SDL_Color ink = RenderContext::ToSdl(_pattern.Ink);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::size_t at = 0;
    for (const auto& piece : _marks) {
        int first = int(vertices.size());
        for (std::size_t n = 0; n < piece.size(); ++n, ++at) {
            vertices.push_back({{_marksOnScreen[at].x, _marksOnScreen[at].y}, ink, {0, 0}});
        }
        for (int i = 1; i + 1 < int(piece.size()); ++i) {
            indices.insert(indices.end(), {first, first + i, first + i + 1});
        }
    }
    context.Triangles(vertices, indices);
}

std::vector<std::uint32_t> RegionRenderer::ProjectionKey(const RenderContext& context) const {
    std::vector<std::uint32_t> key;
    auto add = [&](std::initializer_list<float> values) {
        for (float v : values) {
            key.push_back(std::bit_cast<std::uint32_t>(v));
        }
    };
    for (const SceneObject* o = &Object(); o; o = o->Parent()) {
        Vec3 p = o->LocalPosition(), s = o->LocalScale();
        Quat q = o->LocalRotation();
        add({p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
    }
    add({-1}); // between the two chains
    for (const SceneObject* o = &context.View()->Object(); o; o = o->Parent()) {
        Vec3 p = o->LocalPosition(), s = o->LocalScale();
        Quat q = o->LocalRotation();
        add({p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
    }
    add({context.View()->OrthographicSize(), float(context.Width()), float(context.Height())});
    return key;
}

const std::vector<std::vector<Vec2>>& RegionRenderer::OnScreen(const RenderContext& context) const {
    std::vector<std::uint32_t> key = ProjectionKey(context);
    if (key != _onScreenFor || _onScreen.size() != _rings.size()) {
        _onScreenFor = std::move(key);
        _onScreen.assign(_rings.size(), {});
        for (std::size_t r = 0; r < _rings.size(); ++r) {
            for (Vec2 p : _rings[r]) {
                SDL_FPoint s = context.Project(Object().TransformPoint({p.x, p.y, 0}));
                _onScreen[r].push_back({s.x, s.y});
            }
        }
    }
    return _onScreen;
}

void RegionRenderer::DrawSpread(RenderContext& context, const std::vector<Vec2>& ring,
                                const std::vector<Vec2>& onScreen, const std::vector<int>& triangles) const {
    // Each triangle of the ring is cut by the circle's polygon, convex against convex, edge by edge.
    constexpr int Sides = SpreadSides;
    const Spread& spread = *_spread;
    // The polygon's edges touch the circle from outside, so the disc is never drawn short of its radius.
    float r = spread.Radius / std::cos(Pi / Sides);
    std::array<Vec2, Sides> circle;
    for (int i = 0; i < Sides; ++i) {
        float a = 2 * Pi * float(i) / Sides;
        circle[std::size_t(i)] = spread.Centre + Vec2{std::cos(a), std::sin(a)} * r;
    }
    // Most triangles of a big region lie wholly inside the disc or wholly outside the polygon, and
    // cutting them would keep them whole or leave nothing: they are told apart first, with a margin
    // well past rounding, so a triangle is cut only where an edge of the polygon crosses it.
    const float inside = spread.Radius * 0.999f, outside = r * 1.001f;
    auto within = [&](Vec2 p) { return (p - spread.Centre).SqrLength() <= inside * inside; };
    SDL_Color color = RenderContext::ToSdl(spread.Fill);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Piece buffers[2];
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::size_t ia = std::size_t(triangles[t]), ib = std::size_t(triangles[t + 1]),
                    ic = std::size_t(triangles[t + 2]);
        Vec2 a = ring[ia], b = ring[ib], c = ring[ic];
        // The nearest point of the triangle's bounds to the centre.
        float nx = std::clamp(spread.Centre.x, std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}));
        float ny = std::clamp(spread.Centre.y, std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}));
        if ((Vec2{nx, ny} - spread.Centre).SqrLength() > outside * outside) {
            continue;
        }
        // Counter-clockwise, so "inside" is on the left of every edge.
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) {
            std::swap(b, c);
            std::swap(ib, ic);
        }
        if (Outside(a, b, c, spread.Centre, outside)) {
            continue;
        }
        if (within(a) && within(b) && within(c)) {
            // Whole: its corners are ring points, already on the screen.
            int first = int(vertices.size());
            for (std::size_t i : {ia, ib, ic}) {
                vertices.push_back({{onScreen[i].x, onScreen[i].y}, color, {0, 0}});
            }
            indices.insert(indices.end(), {first, first + 1, first + 2});
            continue;
        }
        Piece* piece = &buffers[0];
        Piece* cut = &buffers[1];
        (*piece)[0] = a, (*piece)[1] = b, (*piece)[2] = c;
        int count = 3;
        for (int i = 0; i < Sides && count >= 3; ++i) {
            bool moved = false;
            count = ClipLeft(*piece, count, circle[std::size_t(i)], circle[std::size_t((i + 1) % Sides)],
                             *cut, moved);
            if (moved) {
                std::swap(piece, cut);
            }
        }
        if (count < 3) {
            continue;
        }
        int first = int(vertices.size());
        for (int i = 0; i < count; ++i) {
            // A corner the cuts kept is a ring point, already on the screen.
            Vec2 p = (*piece)[std::size_t(i)];
            SDL_FPoint at;
            if (p == a || p == b || p == c) {
                Vec2 known = onScreen[p == a ? ia : p == b ? ib : ic];
                at = {known.x, known.y};
            } else {
                at = context.Project(Object().TransformPoint({p.x, p.y, 0}));
            }
            vertices.push_back({at, color, {0, 0}});
        }
        for (int i = 1; i + 1 < count; ++i) {
            indices.insert(indices.end(), {first, first + i, first + i + 1});
        }
    }
    context.Triangles(vertices, indices);
}

} // namespace fb
