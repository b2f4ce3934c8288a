/*
 * Cuts a polygon ring into triangles by repeatedly clipping a convex corner that holds no other
 * vertex. RingArea tells the winding, so the working index list can be walked counter-clockwise,
 * and Cross and InTriangle rely on that order to judge a corner. The output indexes the caller's
 * ring, whatever its winding.
 */
#include "engine/render/Triangulation.hpp"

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

std::vector<int> TriangulateRing(const std::vector<Vec2>& ring) {
    std::vector<int> out;
    int n = int(ring.size());
    if (n >= 2 && ring.front() == ring.back()) {
        --n;
    }
    if (n < 3) {
        return out;
    }
    std::vector<int> v(static_cast<std::size_t>(n));
    std::vector<Vec2> pts(ring.begin(), ring.begin() + n);
    bool ccw = RingArea(pts) >= 0;
    for (int i = 0; i < n; ++i) {
        v[std::size_t(i)] = ccw ? i : n - 1 - i;
    }
    out.reserve(std::size_t(n - 2) * 3);
    int guard = 0;
    // Each pass removes one vertex, even without an ear, so the loop ends after n - 3 passes.
    while (v.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        std::size_t m = v.size();
        for (std::size_t i = 0; i < m; ++i) {
            int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
            Vec2 a = pts[std::size_t(ia)], b = pts[std::size_t(ib)], c = pts[std::size_t(ic)];
            if (Cross(a, b, c) <= 0) {
                continue; // reflex or degenerate corner
            }
            bool empty = true;
            for (std::size_t j = 0; j < m && empty; ++j) {
                int k = v[j];
                if (k == ia || k == ib || k == ic) {
                    continue;
                }
                Vec2 p = pts[std::size_t(k)];
                // A repeated position would count as inside by the edge rule and block the ear, so
                // it is skipped.
                if (p == a || p == b || p == c) {
                    continue;
                }
                empty = !InTriangle(p, a, b, c);
            }
            if (!empty) {
                continue;
            }
            // Square 0 1 2 3, counter-clockwise: the first pass emits 3 0 1 and leaves 1 2 3 for
            // the last triangle.
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + std::ptrdiff_t(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-touching or collinear leftovers: clip any corner so the ring is still filled.
            out.insert(out.end(), {v[m - 1], v[0], v[1]});
            v.erase(v.begin());
        }
    }
    if (v.size() == 3) {
        out.insert(out.end(), {v[0], v[1], v[2]});
    }
    return out;
}

} // namespace fb
