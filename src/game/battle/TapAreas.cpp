/*
 * Finds the node whose region holds a world point, and measures how large a press target each node
 * offers. Build has to run first: it copies the outlines into world space, works out the tap
 * diameters and files the regions in a uniform grid. RegionAt then narrows a point down from its
 * cell to the regions listed there, to their bounds and last to their rings. The cells store
 * indexes into _regions, so the two lists must be rebuilt together. With no regions built there
 * are no cells, and look-ups find nothing.
 */
#include "game/battle/TapAreas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/RegionShape.hpp"

namespace fb {

namespace {
// About this many cells along the map's longer side: a cell then holds two or three regions' bounds on
// the largest maps, and the grid stays a few kilobytes.
constexpr int CellsAlongLongerSide = 24;

Rect BoundsOf(const std::vector<std::vector<Vec2>>& rings) {
    // The limits start inside out so that the first point sets all four. Without points x0 stays
    // above x1, and the result is an empty Rect.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& ring : rings) {
        for (Vec2 p : ring) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    return x0 <= x1 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// Even-odd crossing count; every ring of a region is a piece of its own (regions have no holes).
bool InRing(Vec2 p, const std::vector<Vec2>& ring) {
    bool inside = false;
    // Starting j at the last point includes the closing edge. On an empty ring j wraps round, but
    // the loop body never runs.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        Vec2 a = ring[i], b = ring[j];
        // The first test passes only if the edge's ends lie on different sides of p.y, so the
        // division is never by zero, and a corner at p's height is not counted twice. For the
        // square (0,0) to (2,2) and p (1,1), only the edge at x = 2 lies to the right: one
        // crossing, so inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Projects p onto the line and clamps the result to the segment. With a (0,0), b (4,0) and p
// (6,0), t is 24/16 = 1.5, clamped to 1, so the distance is 2. Two equal points would divide by
// zero, hence t = 0 and the distance to a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float length2 = ab.SqrLength();
    float t = length2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}

struct Ball {
    Vec2 Centre;
    float Radius;
};

// How far a point of the region may be from its edge and from the other balls (negative outside).
float Room(Vec2 p, const std::vector<std::vector<Vec2>>& rings, const std::vector<Ball>& others) {
    bool inside = false;
    float d = INFINITY;
    for (const auto& ring : rings) {
        inside = inside || InRing(p, ring);
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, ring[j], ring[i]));
        }
    }
    if (!inside) {
        // Outside points score higher the nearer they are to the edge, so the search can still
        // move towards a region that its first samples missed. The balls play no part here.
        return -d;
    }
    for (const Ball& b : others) {
        // Measured to the ball's rim: a centre 3 away with radius 1 leaves 2, and a point inside
        // the ball scores below zero.
        d = std::min(d, (p - b.Centre).Length() - b.Radius);
    }
    return d;
}

// The largest free disc's radius: the best point of a coarse grid over the region, then finer grids
// round the best point so far (a few per cent of the region's size at worst, which is all a tap needs).
float FreeRadius(const Rect& bounds, const std::vector<std::vector<Vec2>>& rings,
                 const std::vector<Ball>& others) {
    constexpr int Steps = 16;
    Vec2 best = bounds.Center();
    float room = Room(best, rings, others);
    Vec2 cell{bounds.width / Steps, bounds.height / Steps};
    Vec2 from{bounds.x, bounds.y};
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i <= Steps; ++i) {
            for (int j = 0; j <= Steps; ++j) {
                Vec2 p{from.x + cell.x * float(i), from.y + cell.y * float(j)};
                if (float r = Room(p, rings, others); r > room) {
                    room = r;
                    best = p;
                }
            }
        }
        // The next pass looks two cells round the best point at an eighth of the spacing.
        from = best - cell * 2;
        // Shrunk only after from was set with the old spacing. At spacing 1 the next grid starts 2
        // before the best point and takes 16 steps of 0.25, so it ends 2 beyond it.
        cell = cell * 0.25f;
    }
    // If no sample has room, the radius is 0 and not negative, so Build falls back on the ball's
    // radius.
    return std::max(room, 0.0f);
}
} // namespace

TapAreas* TapAreas::Current() {
    return Services::Current().Instance<TapAreas>().Get();
}

// Registers this component as the one Current returns; a later instance takes the place of an
// earlier one.
void TapAreas::OnCreate() {
    Services::Current().Instance<TapAreas>() = GetHandle<TapAreas>();
}

// Starts from scratch on each call. Null nodes and nodes without a shape or outline are skipped,
// so region indexes need not match positions in nodes.
void TapAreas::Build(const std::vector<Node*>& nodes) {
    _regions.clear();
    _cells.clear();
    _columns = _rows = 0;
    for (Node* node : nodes) {
        RegionShape* shape = node ? node->Shape() : nullptr;
        SceneObject* map = shape ? shape->Object().Parent() : nullptr;
        if (!shape || shape->Outline.empty()) {
            continue;
        }
        // The outline is map-local.
        Area area{node->GetHandle<Node>(), {}, {}};
        for (const auto& ring : shape->Outline) {
            // Fewer than three points enclose nothing. A region left with no rings is dropped
            // below, so its empty bounds cannot distort the map's.
            if (ring.size() < 3) {
                continue;
            }
            std::vector<Vec2>& world = area.Rings.emplace_back();
            world.reserve(ring.size());
            for (Vec2 p : ring) {
                world.push_back(map ? map->TransformPoint({p, 0}).XY() : p);
            }
        }
        area.Bounds = BoundsOf(area.Rings);
        if (!area.Rings.empty()) {
            _regions.push_back(std::move(area));
        }
    }
    if (_regions.empty()) {
        return;
    }
    std::vector<Ball> balls;
    for (const Area& a : _regions) {
        Node* node = a.Owner.Get();
        auto* collider = node->Object().GetComponent<CircleCollider2D>();
        // Filled in the order of _regions, because the next loop pairs the two by index. A node
        // without a collider counts as a point.
        balls.push_back({node->WorldPosition(), collider ? collider->WorldRadius() : 0});
    }
    for (std::size_t i = 0; i < _regions.size(); ++i) {
        std::vector<Ball> others = balls;
        // A region's own ball is no obstacle, since a press on it counts for the same node.
        others.erase(others.begin() + std::ptrdiff_t(i));
        Area& a = _regions[i];
        // The better of the two discs, not their sum: a ball of radius 0.3 and a free radius of
        // 0.5 give a diameter of 1.
        a.TapDiameter = 2 * std::max(balls[i].Radius, FreeRadius(a.Bounds, a.Rings, others));
    }
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Area& a : _regions) {
        x0 = std::min(x0, a.Bounds.x);
        y0 = std::min(y0, a.Bounds.y);
        x1 = std::max(x1, a.Bounds.x + a.Bounds.width);
        y1 = std::max(y1, a.Bounds.y + a.Bounds.height);
    }
    _bounds = {x0, y0, x1 - x0, y1 - y0};
    // The lower limit keeps the side above zero if all outlines collapse into one point. A 48 by
    // 30 map gets side 2, so 24 columns and 15 rows.
    const float side = std::max(std::max(_bounds.width, _bounds.height), 1e-3f) / CellsAlongLongerSide;
    _columns = std::max(1, int(std::ceil(_bounds.width / side)));
    _rows = std::max(1, int(std::ceil(_bounds.height / side)));
    _cellSize = {side, side};
    _cells.assign(std::size_t(_columns * _rows), {});
    for (int i = 0; i < int(_regions.size()); ++i) {
        const Rect& b = _regions[std::size_t(i)].Bounds;
        // A region is listed in each cell its bounds touch, so a look-up needs just one cell. With
        // side 2 and x0 = 0, bounds from x = 3 to 7 cover columns 1 to 3. The clamp handles the
        // far border, where 48 / 2 gives 24 but the last column is 23.
        int c0 = std::clamp(int((b.x - x0) / side), 0, _columns - 1);
        int c1 = std::clamp(int((b.x + b.width - x0) / side), 0, _columns - 1);
        int r0 = std::clamp(int((b.y - y0) / side), 0, _rows - 1);
        int r1 = std::clamp(int((b.y + b.height - y0) / side), 0, _rows - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                _cells[std::size_t(r * _columns + c)].push_back(i);
            }
        }
    }
}

float TapAreas::TapDiameter(const Node& node) const {
    for (const Area& area : _regions) {
        if (area.Owner == &node) {
            return area.TapDiameter;
        }
    }
    return 0;
}

// The test for empty cells comes first because the grid then has no columns to clamp to. The
// division must match the one in Build, or points would land in cells that do not list their
// region.
int TapAreas::CellOf(Vec2 world) const {
    if (_cells.empty() || !_bounds.Contains(world)) {
        return -1;
    }
    int c = std::clamp(int((world.x - _bounds.x) / _cellSize.x), 0, _columns - 1);
    int r = std::clamp(int((world.y - _bounds.y) / _cellSize.y), 0, _rows - 1);
    return r * _columns + c;
}

Node* TapAreas::RegionAt(Vec2 world) const {
    int cell = CellOf(world);
    if (cell < 0) {
        return nullptr;
    }
    // Where regions overlap, the one built first wins, as the indexes were added in that order.
    // The bounds test spares most ring walks.
    for (int i : _cells[std::size_t(cell)]) {
        const Area& area = _regions[std::size_t(i)];
        if (!area.Bounds.Contains(world)) {
            continue;
        }
        for (const auto& ring : area.Rings) {
            if (InRing(world, ring)) {
                return area.Owner.Get();
            }
        }
    }
    return nullptr;
}

} // namespace fb
