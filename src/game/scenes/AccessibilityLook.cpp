/*
 * Turns a fraction number and an owner's colour into the pattern and badge shade that fraction
 * wears. Load starts from the struct's built-in values and overwrites what the data file names;
 * the other methods only read the result. A negative fraction stands for neutral and gets no marks
 * from any of them.
 */
#include "game/scenes/AccessibilityLook.hpp"

#include "engine/core/ColorDifference.hpp"
#include "engine/core/DataFile.hpp"
#include "engine/core/Log.hpp"

namespace fb {

namespace {
// The negative test must precede the cast, which would turn -1 into a huge index, and the empty
// test prevents a modulo by zero. With the four default shapes, fraction 5 gives 5 % 4 = 1, Dots.
FillPattern::Shape ShapeOf(const std::vector<FillPattern::Shape>& shapes, int fraction) {
    if (fraction < 0 || shapes.empty()) {
        return FillPattern::Shape::None;
    }
    return shapes[std::size_t(fraction) % shapes.size()];
}
} // namespace

FillPattern AccessibilityLook::MapPattern(int fraction, Color fill, float stageSize) const {
    FillPattern p;
    p.Kind = ShapeOf(Patterns, fraction);
    // Dark marks on light colours, light marks on dark ones, by how light the colour looks.
    p.Ink = ToLab(fill).L > 55 ? DarkInk : LightInk;
    p.Spacing = MapPatternSpacing * stageSize;
    return p;
}

FillPattern AccessibilityLook::BadgePattern(int fraction, Color owner, float badgeHeight) const {
    FillPattern p;
    p.Kind = ShapeOf(Patterns, fraction);
    p.Ink = {owner.r, owner.g, owner.b, BadgeInkAlpha};
    p.Spacing = BadgePatternSpacing * badgeHeight;
    return p;
}

Color AccessibilityLook::ClearBadge(int fraction, Color owner, Color plain) const {
    if (fraction < 0) {
        return plain;
    }
    // Moves each channel from the plain badge towards the owner: plain 0.1 and owner 0.9 at shade
    // 0.65 give 0.1 + 0.8 * 0.65 = 0.62.
    const float k = ClearBadgeShade;
    return {plain.r + (owner.r - plain.r) * k, plain.g + (owner.g - plain.g) * k,
            plain.b + (owner.b - plain.b) * k, ClearBadgeAlpha};
}

FillPattern AccessibilityLook::ClearBadgePattern(int fraction, Color owner, Color plain,
                                                 float badgeHeight) const {
    FillPattern p = BadgePattern(fraction, owner, badgeHeight);
    // Judges the blended badge, not the owner: over a dark plain badge a light owner can still end
    // at 55 or below and take the light ink.
    p.Ink = ToLab(ClearBadge(fraction, owner, plain)).L > 55 ? DarkInk : LightInk;
    return p;
}

AccessibilityLook AccessibilityLook::Load(const std::string& assetPath) {
    AccessibilityLook look;
    DataFile file = DataFile::Load(assetPath);
    if (!file.Found()) {
        Log::Warning("No accessibility file " + assetPath + ": the built-in patterns and no clear palette");
        return look;
    }
    const DataValue j = file.Root();
    j.Read("largeTextScale", look.LargeTextScale);
    j.Read("clashDistance", look.ClashDistance);
    j.Read("playerClashDistance", look.PlayerClashDistance);
    j.Read("clearBadgeShade", look.ClearBadgeShade);
    j.Read("clearBadgeAlpha", look.ClearBadgeAlpha);
    j.Read("clearBadgeRim", look.ClearBadgeRim);
    if (DataValue palette = j["clearPalette"]; palette.Exists()) {
        look.ClearPalette.clear();
        for (const DataValue& c : palette.Items()) {
            look.ClearPalette.push_back(c.ToColor(Color::White()));
        }
    }
    if (DataValue patterns = j["patterns"]; patterns.Exists()) {
        // A list in the file replaces the defaults; an empty one leaves no shapes, so ShapeOf
        // answers None for every fraction.
        look.Patterns.clear();
        for (const DataValue& name : patterns.Items()) {
            FillPattern::Shape shape = FillPattern::ShapeNamed(name.String(""));
            if (shape == FillPattern::Shape::None) {
                name.Problem("expected stripes, dots, checks or crosses");
                continue;
            }
            look.Patterns.push_back(shape);
        }
    }
    j.Read("mapPatternSpacing", look.MapPatternSpacing);
    j.Read("badgePatternSpacing", look.BadgePatternSpacing);
    j.Read("darkInk", look.DarkInk);
    j.Read("lightInk", look.LightInk);
    j.Read("badgeInkAlpha", look.BadgeInkAlpha);
    // Must follow the last Read, since it checks which keys have been read by now.
    file.CheckAllKeysRead();
    file.LogProblems(LogLevel::Error, "Accessibility look: ");
    return look;
}

} // namespace fb
