#include "game/cosmetics/ClearColours.hpp"

#include <algorithm>

#include "engine/core/ColorDifference.hpp"

namespace fb {

namespace {
double Nearest(Color c, const std::vector<Color>& shown, const std::vector<Color>& later,
               const std::vector<Color>& avoid) {
    // Stays at 1e9 when all three lists are empty, which passes for far from everything.
    double nearest = 1e9;
    for (const auto* list : {&shown, &later, &avoid}) {
        for (Color other : *list) {
            nearest = std::min(nearest, DeltaE2000(c, other));
        }
    }
    return nearest;
}
} // namespace

namespace {
// Every colour alike to one shown before it (or, with firstOnly, to the first) takes a palette colour.
std::vector<Color> Clear(const std::vector<Color>& colours, const std::vector<Color>& palette,
                         const std::vector<Color>& avoid, double clash, bool firstOnly) {
    std::vector<Color> shown;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        Color c = colours[i];
        // A replacement also keeps away from the fractions still to come, so it does not make one of
        // them clash in turn.
        const std::vector<Color> later(colours.begin() + std::ptrdiff_t(i) + 1, colours.end());
        bool alike = false;
        for (std::size_t e = 0; e < shown.size() && (e == 0 || !firstOnly); ++e) {
            alike = alike || DeltaE2000(c, shown[e]) < clash;
        }
        if (alike && !palette.empty()) {
            Color best = palette.front();
            double bestDistance = -1;
            for (Color candidate : palette) {
                double d = Nearest(candidate, shown, later, avoid);
                if (d >= clash) {
                    best = candidate;
                    break;
                }
                if (d > bestDistance) {
                    bestDistance = d;
                    best = candidate;
                }
            }
            c = {best.r, best.g, best.b, c.a};
        }
        shown.push_back(c);
    }
    return shown;
}
} // namespace

std::vector<Color> ClearColours(const std::vector<Color>& colours, const std::vector<Color>& palette,
                                const std::vector<Color>& avoid, double clash) {
    return Clear(colours, palette, avoid, clash, false);
}

std::vector<Color> ClearOfFirst(const std::vector<Color>& colours, const std::vector<Color>& palette,
                                const std::vector<Color>& avoid, double clash) {
    return Clear(colours, palette, avoid, clash, true);
}

} // namespace fb
