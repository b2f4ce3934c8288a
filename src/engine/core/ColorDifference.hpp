#pragma once
// How different two colours look: sRGB colours taken to CIE L*a*b* (D65 white) and compared with the
// CIEDE2000 formula, where about 1 is the smallest step people see and 20 or more reads as another
// colour at a glance.

#include "engine/core/Math.hpp"

namespace fb {

struct LabColor {
    double L = 0, a = 0, b = 0;
};

// An sRGB colour (components 0 to 1, alpha ignored) in L*a*b*.
LabColor ToLab(Color color);
// The CIEDE2000 difference (kL = kC = kH = 1); symmetric, 0 for equal colours.
double DeltaE2000(LabColor first, LabColor second);
double DeltaE2000(Color first, Color second);

} // namespace fb
