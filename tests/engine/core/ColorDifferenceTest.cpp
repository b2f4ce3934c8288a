#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ColorDifference.hpp"

namespace fb {
namespace {

// Pairs from the published CIEDE2000 test data (Sharma, Wu and Dalal, 2005), chosen for the places
// the formula is easy to get wrong: the hue step and mean hue across 0/360 degrees, a hueless colour,
// the blue rotation term, large differences and very dark colours.
TEST(ColorDifferenceTest, MatchesThePublishedReferencePairs) {
    struct Case {
        LabColor first, second;
        double expected;
    };
    const std::vector<Case> cases = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
        {{50.0, -0.001, 2.49}, {50.0, 0.0009, -2.49}, 4.8045},
        {{50.0, -0.001, 2.49}, {50.0, 0.0011, -2.49}, 4.7461},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.first, c.second), c.expected, 1e-4)
            << c.first.L << " " << c.first.a << " " << c.first.b << " / " << c.second.L << " " << c.second.a
            << " " << c.second.b;
        EXPECT_NEAR(DeltaE2000(c.second, c.first), c.expected, 1e-4) << "swapped";
    }
}

TEST(ColorDifferenceTest, TakesSrgbToLabUnderD65) {
    struct Case {
        Color rgb;
        LabColor lab;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1, 1}, {100.0, 0.0, 0.0}},
        {{0, 0, 0, 1}, {0.0, 0.0, 0.0}},
        {{1, 0, 0, 1}, {53.2408, 80.0925, 67.2032}},
        {{0, 1, 0, 1}, {87.7347, -86.1827, 83.1793}},
        {{0, 0, 1, 1}, {32.2970, 79.1875, -107.8602}},
        {{0.5f, 0.5f, 0.5f, 0.2f}, {53.3889, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        LabColor lab = ToLab(c.rgb);
        EXPECT_NEAR(lab.L, c.lab.L, 2e-3) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(lab.a, c.lab.a, 2e-3) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(lab.b, c.lab.b, 2e-3) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
    }
    // Two greens a flag catalogue can hand out are close; a green and a red are far apart.
    EXPECT_LT(DeltaE2000(Color{0.2f, 0.65f, 0.3f, 1}, Color{0.3f, 0.7f, 0.25f, 1}), 20);
    EXPECT_GT(DeltaE2000(Color{0.2f, 0.65f, 0.3f, 1}, Color{0.85f, 0.2f, 0.2f, 1}), 50);
}

} // namespace
} // namespace fb
