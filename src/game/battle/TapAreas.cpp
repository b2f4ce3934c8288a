#include "game/battle/TapAreas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/RegionShape.hpp"

namespace fb {

namespace {
// About this many cells along the map's longer side: a cell then holds two or three regions' bounds on
// the largest maps, and the grid stays a few kilobytes.
constexpr int CellsAlongLongerSide = 24;

Rect BoundsOf(const std::vector<std::vector<Vec2>>& rings) {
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
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        Vec2 a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}
} // namespace

TapAreas* TapAreas::Current() {
    return Services::Current().Instance<TapAreas>().Get();
}

void TapAreas::OnCreate() {
    Services::Current().Instance<TapAreas>() = GetHandle<TapAreas>();
}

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
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Area& a : _regions) {
        x0 = std::min(x0, a.Bounds.x);
        y0 = std::min(y0, a.Bounds.y);
        x1 = std::max(x1, a.Bounds.x + a.Bounds.width);
        y1 = std::max(y1, a.Bounds.y + a.Bounds.height);
    }
    _bounds = {x0, y0, x1 - x0, y1 - y0};
    const float side = std::max(std::max(_bounds.width, _bounds.height), 1e-3f) / CellsAlongLongerSide;
    _columns = std::max(1, int(std::ceil(_bounds.width / side)));
    _rows = std::max(1, int(std::ceil(_bounds.height / side)));
    _cellSize = {side, side};
    _cells.assign(std::size_t(_columns * _rows), {});
    for (int i = 0; i < int(_regions.size()); ++i) {
        const Rect& b = _regions[std::size_t(i)].Bounds;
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
