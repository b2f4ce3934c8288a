#pragma once
// What the accessibility settings look like, tuned by the designers in assets/accessibility.json: the
// large text size, the owner patterns, and the palette clear colours draws on.

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/FillPattern.hpp"

namespace fb {

struct AccessibilityLook {
    // Large text: every UI text and the battle's count badges, by this factor.
    float LargeTextScale = 1.3f;

    // Clear colours: two fractions closer than this (CIEDE2000) look alike; the later one takes the
    // first palette colour that is at least this far from every colour already on the map, the water
    // and neutral land included.
    float ClashDistance = 20;
    // Whatever the switch, no computer fraction comes closer than this to the player's own colour: the
    // body draw passes over such bodies, and one left after its tries takes a palette colour. Wider
    // than the clash: a navy and a mid blue are 22 apart and still read as one side.
    float PlayerClashDistance = 30;
    std::vector<Color> ClearPalette;
    // With clear colours on, an owned node's count badge wears a dark shade of its owner's colour
    // (this much of it over the dark badge, at this opacity), so a fraction whose only region hides
    // under its ball still shows its colour beside every ball of it.
    float ClearBadgeShade = 0.65f;
    float ClearBadgeAlpha = 0.95f;
    // The dark edge round such a badge, world units.
    float ClearBadgeRim = 0.02f;

    // Owner patterns: fraction f wears Patterns[f mod count]; neutrals stay plain.
    std::vector<FillPattern::Shape> Patterns{FillPattern::Shape::Stripes, FillPattern::Shape::Dots,
                                             FillPattern::Shape::Checks, FillPattern::Shape::Crosses};
    // Mark spacing on the map, per world unit of the stage's camera size, so every stage shows about
    // as many marks across the screen.
    float MapPatternSpacing = 0.045f;
    // Mark spacing on a count badge, per unit of the badge's height.
    float BadgePatternSpacing = 0.34f;
    // Ink on light owner colours and on dark ones; on the dark badges the marks take the owner's
    // colour at this opacity.
    Color DarkInk{0.05f, 0.05f, 0.1f, 0.3f};
    Color LightInk{1, 1, 1, 0.38f};
    float BadgeInkAlpha = 0.6f;

    // The pattern fraction f wears on a fill of this colour; none for neutrals (negative f).
    FillPattern MapPattern(int fraction, Color fill, float stageSize) const;
    FillPattern BadgePattern(int fraction, Color owner, float badgeHeight) const;
    // The count badge of a node of fraction f (neutrals keep the plain badge) under clear colours, and
    // its pattern: on a badge of the owner's colour the marks take the map's ink instead.
    Color ClearBadge(int fraction, Color owner, Color plain) const;
    FillPattern ClearBadgePattern(int fraction, Color owner, Color plain, float badgeHeight) const;

    // Reads the file (asset path); a missing file or key keeps the values above.
    static AccessibilityLook Load(const std::string& assetPath = "accessibility.json");
};

} // namespace fb
