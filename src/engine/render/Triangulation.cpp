#include "engine/render/Triangulation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fb {

namespace {
// Positive when b lies to the left of the line from o to a, zero when the three are in line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on the edges count as inside, so a vertex touching an ear blocks it.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The ring's corners bucketed by a uniform grid over its bounds (about one corner per cell), so an ear
// is tested only against the corners near it instead of against every corner of the ring.
class CornerGrid {
public:
    explicit CornerGrid(const std::vector<Vec2>& pts) {
        _lo = {INFINITY, INFINITY};
        Vec2 hi{-INFINITY, -INFINITY};
        for (Vec2 p : pts) {
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                _lo = {std::min(_lo.x, p.x), std::min(_lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        }
        if (!(_lo.x <= hi.x)) {
            _lo = hi = {0, 0};
        }
        _side = std::clamp(int(std::ceil(std::sqrt(double(pts.size())))), 1, 1024);
        _cell = {std::max((hi.x - _lo.x) / float(_side), 1e-30f),
                 std::max((hi.y - _lo.y) / float(_side), 1e-30f)};
        _start.assign(std::size_t(_side) * std::size_t(_side) + 1, 0);
        for (Vec2 p : pts) {
            ++_start[Cell(p) + 1];
        }
        for (std::size_t i = 1; i < _start.size(); ++i) {
            _start[i] += _start[i - 1];
        }
        _items.resize(pts.size());
        std::vector<int> fill(_start.begin(), _start.end() - 1);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            _items[std::size_t(fill[Cell(pts[i])]++)] = int(i);
        }
    }

    // Calls visit(corner) for the corners in the cells the box touches until it returns false; false
    // then.
    template <class Visit> bool Each(Vec2 lo, Vec2 hi, Visit&& visit) const {
        const int x0 = Column(lo.x, _lo.x, _cell.x), x1 = Column(hi.x, _lo.x, _cell.x);
        const int y0 = Column(lo.y, _lo.y, _cell.y), y1 = Column(hi.y, _lo.y, _cell.y);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t cell = std::size_t(y) * std::size_t(_side) + std::size_t(x);
                for (int i = _start[cell]; i < _start[cell + 1]; ++i) {
                    if (!visit(_items[std::size_t(i)])) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

private:
    int Column(float v, float lo, float cell) const {
        const float f = (v - lo) / cell; // NaN falls in the first column
        return f >= 0 ? (f < float(_side) ? int(f) : _side - 1) : 0;
    }
    std::size_t Cell(Vec2 p) const {
        return std::size_t(Column(p.y, _lo.y, _cell.y)) * std::size_t(_side) +
               std::size_t(Column(p.x, _lo.x, _cell.x));
    }

    Vec2 _lo, _cell;
    int _side = 1;
    std::vector<int> _start; // cell c holds _items[_start[c] .. _start[c + 1])
    std::vector<int> _items;
};
} // namespace

float RingArea(const std::vector<Vec2>& ring) {
    float area = 0;
    for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
        const Vec2& a = ring[i];
        const Vec2& b = ring[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Ear clipping over a linked ring, in passes: a pass tests its corners in ring order and clips the ears
// among them, and a clipped ear's two neighbours wait for the next pass, so each pass clips every other
// corner of a convex run instead of fanning out from one corner. A corner that is not an ear is tested
// again only when that can change: when a neighbour is clipped (its own triangle changes) or when the
// corner found inside its triangle is clipped. Each ear is tested against the corners in the grid cells
// it covers. A stage's outline so costs time in proportion to its corners.
std::vector<int> TriangulateRing(const std::vector<Vec2>& ring) {
    std::vector<int> out;
    int n = int(ring.size());
    if (n >= 2 && ring.front() == ring.back()) {
        --n;
    }
    if (n < 3) {
        return out;
    }
    // Corners in counter-clockwise order: corner i is ring point id[i].
    std::vector<Vec2> pts(ring.begin(), ring.begin() + n);
    const bool ccw = RingArea(pts) >= 0;
    const auto count = static_cast<std::size_t>(n);
    std::vector<int> id(count), prev(count), next(count);
    for (int i = 0; i < n; ++i) {
        id[std::size_t(i)] = ccw ? i : n - 1 - i;
        prev[std::size_t(i)] = (i + n - 1) % n;
        next[std::size_t(i)] = (i + 1) % n;
    }
    if (!ccw) {
        std::reverse(pts.begin(), pts.end());
    }
    std::vector<char> gone(count, 0);
    const CornerGrid grid(pts);
    const auto at = [&](int i) { return pts[std::size_t(i)]; };

    // True when corner b is an ear; otherwise blocker is the corner found inside its triangle, or -1.
    int blocker = -1;
    const auto isEar = [&](int b) {
        blocker = -1;
        const int a = prev[std::size_t(b)], c = next[std::size_t(b)];
        const Vec2 pa = at(a), pb = at(b), pc = at(c);
        const float turn = Cross(pa, pb, pc);
        if (turn == 0) {
            return true; // a straight or folded-back corner: cutting it off changes no area
        }
        if (!(turn > 0)) {
            return false; // reflex
        }
        const Vec2 lo{std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y})};
        const Vec2 hi{std::max({pa.x, pb.x, pc.x}), std::max({pa.y, pb.y, pc.y})};
        return grid.Each(lo, hi, [&](int k) {
            if (gone[std::size_t(k)] || k == a || k == b || k == c) {
                return true;
            }
            const Vec2 p = at(k);
            if (p == pa || p == pb || p == pc || !InTriangle(p, pa, pb, pc)) {
                return true;
            }
            blocker = k;
            return false;
        });
    };

    // pass[i]: the pass corner i is to be tested in (-1: none); waiting[k]: corners whose triangle
    // held corner k when last tested.
    std::vector<int> pass(count, 0), current, later;
    std::vector<std::vector<int>> waiting(count);
    int passNumber = 0;
    current.reserve(count);
    for (int i = 0; i < n; ++i) {
        current.push_back(i);
    }
    const auto testLater = [&](int i) {
        if (!gone[std::size_t(i)] && pass[std::size_t(i)] != passNumber + 1) {
            pass[std::size_t(i)] = passNumber + 1;
            later.push_back(i);
        }
    };
    int live = 0; // some corner still in the ring
    const auto clip = [&](int b) {
        const int a = prev[std::size_t(b)], c = next[std::size_t(b)];
        out.insert(out.end(), {id[std::size_t(a)], id[std::size_t(b)], id[std::size_t(c)]});
        next[std::size_t(a)] = c;
        prev[std::size_t(c)] = a;
        gone[std::size_t(b)] = 1;
        live = a;
        testLater(a);
        testLater(c);
        for (int w : waiting[std::size_t(b)]) {
            testLater(w);
        }
        std::vector<int>().swap(waiting[std::size_t(b)]);
    };

    out.reserve((count - 2) * 3);
    int left = n;
    std::size_t cursor = 0;
    while (left > 3) {
        if (cursor == current.size()) {
            if (later.empty()) {
                // Self-touching or crossing leftovers have no ear: clip a corner anyway so the ring is
                // still filled.
                clip(live);
                --left;
                continue;
            }
            current.swap(later);
            later.clear();
            cursor = 0;
            ++passNumber;
        }
        const int b = current[cursor++];
        if (gone[std::size_t(b)] || pass[std::size_t(b)] != passNumber) {
            continue; // clipped already, or moved to the next pass by a neighbour's clip
        }
        pass[std::size_t(b)] = -1;
        if (isEar(b)) {
            clip(b);
            --left;
        } else if (blocker >= 0) {
            waiting[std::size_t(blocker)].push_back(b);
        }
    }
    out.insert(out.end(), {id[std::size_t(prev[std::size_t(live)])], id[std::size_t(live)],
                           id[std::size_t(next[std::size_t(live)])]});
    return out;
}

} // namespace fb
