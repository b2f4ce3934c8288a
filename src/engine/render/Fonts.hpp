#pragma once
// The fonts of every text, as asset paths. They ship with the game, so text looks and measures the same
// on every machine.

namespace fb {

struct Fonts {
    static constexpr const char* Regular = "Fonts/DejaVuSans.ttf";
    static constexpr const char* Bold = "Fonts/DejaVuSans-Bold.ttf";
};

} // namespace fb
