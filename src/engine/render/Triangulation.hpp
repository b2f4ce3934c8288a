#pragma once
// Ear-clipping triangulation of one simple polygon ring (either winding, no holes).

#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

// Indices into ring, three per triangle (ring.size() - 2 triangles for a simple ring of 3+ points).
// A repeated closing point is ignored.
std::vector<int> TriangulateRing(const std::vector<Vec2>& ring);
// Signed area (positive for counter-clockwise).
float RingArea(const std::vector<Vec2>& ring);

} // namespace fb
