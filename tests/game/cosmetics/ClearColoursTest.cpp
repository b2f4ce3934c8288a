/*
 * Checks the recolouring that keeps fractions apart on the map. ClearColours gets the shown
 * colours, a palette, fixed colours such as the water, and a DeltaE2000 distance under which two
 * colours count as alike; it returns the list with later lookalikes replaced. ClearOfFirst takes
 * the same arguments but compares with the first colour alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ColorDifference.hpp"
#include "game/cosmetics/ClearColours.hpp"

namespace fb {
namespace {

constexpr Color Green{0.2f, 0.65f, 0.3f, 1};
constexpr Color OtherGreen{0.3f, 0.7f, 0.25f, 1};
constexpr Color Red{0.85f, 0.2f, 0.2f, 1};
// The one colour here with an alpha below 1, so the rows that replace it show that red, green and
// blue come from the palette while the alpha stays 0.5.
constexpr Color OtherRed{0.8f, 0.18f, 0.23f, 0.5f};
constexpr Color Blue{0.1f, 0.3f, 0.85f, 1};
constexpr Color Orange{0.9f, 0.62f, 0, 1};
constexpr Color Purple{0.45f, 0.3f, 0.7f, 1};
constexpr Color Water{0.55f, 0.78f, 0.93f, 1};
constexpr Color SkyBlue{0.5f, 0.75f, 0.95f, 1};

TEST(ClearColoursTest, OnlyTheLaterOfTwoLookalikesTakesAPaletteColour) {
    struct Case {
        const char* what;
        std::vector<Color> colours, palette;
        std::vector<Color> expected;
    };
    // In the row with two replacements, OtherRed takes Orange; the last Red then finds Orange
    // already shown and moves on to Purple. In the last row the first Green scores 0 against the
    // player. The second green can win only because the colour being replaced is not counted among
    // its own neighbours.
    const std::vector<Case> cases = {
        {"distinct colours stay", {Green, Red, Blue}, {Orange}, {Green, Red, Blue}},
        {"the second green changes, the first (the player) stays",
         {Green, OtherGreen},
         {Orange},
         {Green, Orange}},
        {"a lookalike of a later fraction's colour is still the later one's",
         {Red, Blue, OtherRed},
         {Orange},
         {Red, Blue, {Orange.r, Orange.g, Orange.b, OtherRed.a}}},
        {"a palette colour like the water is passed over",
         {Green, OtherGreen},
         {SkyBlue, Purple},
         {Green, Purple}},
        {"a palette colour already shown is passed over",
         {Orange, Red, OtherRed},
         {Orange, Purple},
         {Orange, Red, {Purple.r, Purple.g, Purple.b, OtherRed.a}}},
        {"a palette colour like a later fraction's own is passed over",
         {Red, OtherRed, Orange},
         {Orange, Purple},
         {Red, {Purple.r, Purple.g, Purple.b, OtherRed.a}, Orange}},
        {"two replacements take two palette colours",
         {Red, OtherRed, Red},
         {Orange, Purple},
         {Red, {Orange.r, Orange.g, Orange.b, OtherRed.a}, Purple}},
        {"no palette: nothing changes", {Green, OtherGreen}, {}, {Green, OtherGreen}},
        {"every palette colour too close: the farthest from its nearest, here the second green itself",
         {Green, OtherGreen},
         {Green, OtherGreen, {0.25f, 0.72f, 0.3f, 1}},
         {Green, OtherGreen}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClearColours(c.colours, c.palette, {Water}, 20), c.expected) << c.what;
    }
    // Kept clear of the player's colour only: two computer reds alike to each other both stay, one like
    // the player's green moves.
    EXPECT_EQ(ClearOfFirst({Green, Red, OtherRed, OtherGreen}, {Orange, Purple}, {Water}, 20),
              (std::vector<Color>{Green, Red, OtherRed, Orange}));
    // The tables rest on these pairs being closer than the limit of 20. If a constant is changed
    // and a pair drifts apart, the rows would no longer test a replacement, and these lines say
    // so.
    ASSERT_LT(DeltaE2000(Green, OtherGreen), 20);
    ASSERT_LT(DeltaE2000(Red, OtherRed), 20);
    ASSERT_LT(DeltaE2000(SkyBlue, Water), 20);
}

} // namespace
} // namespace fb
