#pragma once
// A repeating mark drawn in one ink over a filled shape: diagonal stripes, dots, a checkerboard or
// small crosses. Marks are laid out on a grid in world units, so two shapes side by side with the
// same pattern line up, and a shape that moves or is mirrored keeps its marks upright.

#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace fb {

struct FillPattern {
    enum class Shape { None, Stripes, Dots, Checks, Crosses };
    Shape Kind = Shape::None;
    Color Ink{0, 0, 0, 0.3f};
    // World units from one mark to the next.
    float Spacing = 0.2f;
    bool operator==(const FillPattern&) const = default;

    // "stripes", "dots", "checks", "crosses"; anything else is None.
    static Shape ShapeNamed(std::string_view name);
    // The marks that reach into the box from lo to hi (world units), each a convex polygon wound
    // counter-clockwise; none for None or a spacing too small to draw.
    std::vector<std::vector<Vec2>> Marks(Vec2 lo, Vec2 hi) const;
};

// The part of a convex polygon inside another convex polygon (either winding); empty when they miss.
std::vector<Vec2> ClipConvex(std::vector<Vec2> polygon, const std::vector<Vec2>& window);

} // namespace fb
