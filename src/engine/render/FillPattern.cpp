/*
 * Generates the marks of a fill pattern as convex polygons and cuts convex polygons against each
 * other. Marks picks the grid cells that can reach the box and emits one or two polygons for each,
 * while stripes are built as long bands and cut to the box by ClipConvex. ClipConvex in turn runs
 * ClipLeft once per window edge, using the sign of Area2 to learn which side is inside. Grid
 * positions are multiples of the spacing from the world origin, not from the box, which is what
 * lets neighbouring shapes line up.
 */
#include "engine/render/FillPattern.hpp"

#include <cmath>

namespace fb {

namespace {
// The part of a convex polygon on the left of the directed edge a -> b.
std::vector<Vec2> ClipLeft(const std::vector<Vec2>& polygon, Vec2 a, Vec2 b) {
    std::vector<Vec2> out;
    // Cross product of the edge with the offset of p: positive on the left, zero on the line.
    // Points on the line count as inside, so touching polygons keep their shared corners.
    auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        float sp = side(p), sq = side(q);
        if (sp >= 0) {
            out.push_back(p);
        }
        if ((sp >= 0) != (sq >= 0)) {
            // The signs differ here, so sp - sq cannot be zero. With sp = 3 and sq = -1, t is
            // 0.75: the crossing lies three quarters of the way from p to q.
            float t = sp / (sp - sq);
            out.push_back(p + (q - p) * t);
        }
    }
    return out;
}

// Twice the signed area by the shoelace sum: positive for counter-clockwise, negative for
// clockwise.
float Area2(const std::vector<Vec2>& polygon) {
    float area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

std::vector<Vec2> Box(Vec2 lo, Vec2 hi) {
    return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
}
} // namespace

FillPattern::Shape FillPattern::ShapeNamed(std::string_view name) {
    if (name == "stripes") {
        return Shape::Stripes;
    }
    if (name == "dots") {
        return Shape::Dots;
    }
    if (name == "checks") {
        return Shape::Checks;
    }
    if (name == "crosses") {
        return Shape::Crosses;
    }
    return Shape::None;
}

std::vector<std::vector<Vec2>> FillPattern::Marks(Vec2 lo, Vec2 hi) const {
    std::vector<std::vector<Vec2>> marks;
    const float s = Spacing;
    // Written as !(s > 0) so that a NaN spacing is refused along with zero and negative ones.
    if (Kind == Shape::None || !(s > 0) || hi.x < lo.x || hi.y < lo.y) {
        return marks;
    }
    // Past this many marks a pattern is a grey wash, not a pattern: drawn as nothing.
    constexpr float MostMarks = 40000;
    // Estimates the number of grid cells in float, before anything is allocated. At spacing 0.2 a
    // 40x40 box gives about 200 * 200 = 40000 cells, right at the limit, while 100x100 gives
    // 250000 and draws nothing.
    if ((hi.x - lo.x) / s * (hi.y - lo.y) / s > MostMarks) {
        return marks;
    }
    // One extra cell on each side catches marks centred outside the box that still reach into it;
    // the tests in the loops drop those that do not.
    const int i0 = int(std::floor(lo.x / s)) - 1, i1 = int(std::ceil(hi.x / s)) + 1;
    const int j0 = int(std::floor(lo.y / s)) - 1, j1 = int(std::ceil(hi.y / s)) + 1;
    switch (Kind) {
    case Shape::Stripes: {
        // Bands along the lines x + y = k·s·√2 (falling to the right at 45°, s apart), cut to the box.
        const float width = s * 0.4f;
        const std::vector<Vec2> box = Box(lo, hi);
        const float pitch = s * 1.41421356f;
        // Over the box x + y runs from lo.x + lo.y to hi.x + hi.y, which bounds the lines to try.
        // For spacing 1 and a box from (0,0) to (10,10) the pitch is 1.414 and k goes from -1 to
        // 16.
        const int k0 = int(std::floor((lo.x + lo.y) / pitch)) - 1,
                  k1 = int(std::ceil((hi.x + hi.y) / pitch)) + 1;
        // Each band is centred on the point of its line nearest the world origin, which may be far
        // from the box, so the half length must include the box's distance from the origin as well
        // as its size.
        const float reach = 2 * ((hi.x - lo.x) + (hi.y - lo.y) + std::fabs(lo.x) + std::fabs(lo.y)) + pitch;
        for (int k = k0; k <= k1; ++k) {
            // The band's centre line x + y = c, as a long thin rectangle through the box.
            const float c = float(k) * pitch;
            const Vec2 mid{c / 2, c / 2};
            const Vec2 along{0.70710678f * reach, -0.70710678f * reach};
            const Vec2 across{0.70710678f * width / 2, 0.70710678f * width / 2};
            // This corner order is counter-clockwise, and clipping preserves it.
            std::vector<Vec2> band = {mid - along - across, mid + along - across, mid + along + across,
                                      mid - along + across};
            std::vector<Vec2> cut = ClipConvex(std::move(band), box);
            if (cut.size() >= 3) {
                marks.push_back(std::move(cut));
            }
        }
        break;
    }
    case Shape::Dots: {
        // Dots on a staggered grid: every other row is shifted by half a step.
        constexpr int Sides = 10;
        const float r = s * 0.24f;
        for (int j = j0; j <= j1; ++j) {
            // The low bit is also right for negative rows: -1 & 1 is 1, so the stagger continues
            // across the origin.
            const float shift = (j & 1) ? s / 2 : 0;
            for (int i = i0; i <= i1; ++i) {
                Vec2 c{float(i) * s + shift, float(j) * s};
                if (c.x + r < lo.x || c.x - r > hi.x || c.y + r < lo.y || c.y - r > hi.y) {
                    continue;
                }
                std::vector<Vec2> dot;
                for (int n = 0; n < Sides; ++n) {
                    float a = 2 * Pi * float(n) / Sides;
                    dot.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
                }
                marks.push_back(std::move(dot));
            }
        }
        break;
    }
    case Shape::Checks: {
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                // Keeps the cells whose indices add up to an even number, so no two kept squares
                // share an edge.
                if (((i + j) & 1) != 0) {
                    continue;
                }
                Vec2 a{float(i) * s, float(j) * s};
                if (a.x + s < lo.x || a.x > hi.x || a.y + s < lo.y || a.y > hi.y) {
                    continue;
                }
                // Squares, like dots and crosses, are emitted whole and may stick out of the box;
                // only stripes are cut here.
                marks.push_back(Box(a, a + Vec2{s, s}));
            }
        }
        break;
    }
    case Shape::Crosses: {
        // A plus sign in every cell: two bars, each its own convex mark.
        const float arm = s * 0.3f, bar = s * 0.09f;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                Vec2 c{(float(i) + 0.5f) * s, (float(j) + 0.5f) * s};
                if (c.x + arm < lo.x || c.x - arm > hi.x || c.y + arm < lo.y || c.y - arm > hi.y) {
                    continue;
                }
                marks.push_back(Box(c - Vec2{arm, bar}, c + Vec2{arm, bar}));
                marks.push_back(Box(c - Vec2{bar, arm}, c + Vec2{bar, arm}));
            }
        }
        break;
    }
    case Shape::None:
        break;
    }
    return marks;
}

std::vector<Vec2> ClipConvex(std::vector<Vec2> polygon, const std::vector<Vec2>& window) {
    if (window.size() < 3) {
        return {};
    }
    // ClipLeft keeps the left side, which is the inside only for a counter-clockwise window; for a
    // clockwise one each edge is passed reversed. The window must be convex, since each edge cuts
    // with its whole infinite line.
    const bool ccw = Area2(window) >= 0;
    const std::size_t n = window.size();
    // Stops as soon as fewer than three corners remain, because nothing with an area can come back
    // from further cuts.
    for (std::size_t i = 0; i < n && polygon.size() >= 3; ++i) {
        Vec2 a = window[i], b = window[(i + 1) % n];
        polygon = ccw ? ClipLeft(polygon, a, b) : ClipLeft(polygon, b, a);
    }
    return polygon.size() >= 3 ? polygon : std::vector<Vec2>{};
}

} // namespace fb
