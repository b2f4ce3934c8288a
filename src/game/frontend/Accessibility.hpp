#pragma once
// The player's accessibility settings, each a stored 0 (off, the default) or 1: owner patterns on the
// map and the count badges, clear colours for fractions that look alike, large text, reduced motion.

namespace fb {

struct Accessibility {
    static constexpr const char* PatternsKey = "OwnerPatterns";
    static constexpr const char* ClearColoursKey = "ClearColours";
    static constexpr const char* LargeTextKey = "LargeText";
    static constexpr const char* ReducedMotionKey = "ReducedMotion";

    bool Patterns = false;
    bool ClearColours = false;
    bool LargeText = false;
    bool ReducedMotion = false;

    // The stored settings.
    static Accessibility Read();
};

} // namespace fb
