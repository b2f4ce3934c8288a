#pragma once
// The fonts of every text, as asset paths. They ship with the game, so text looks and measures the same
// on every machine. The Latin face also draws Cyrillic and Greek; the other scripts have faces of their
// own, cut down to the characters the game shows (tools/locale/subset_fonts.py), and a text picks its
// face per run of characters (TextShaping.hpp).

#include <string_view>
#include <vector>

namespace fb {

struct FontFace {
    const char* Regular;
    const char* Bold;
};

struct Fonts {
    static constexpr const char* Regular = "Fonts/DejaVuSans.ttf";
    static constexpr const char* Bold = "Fonts/DejaVuSans-Bold.ttf";

    // The faces tried in turn for each character of a text shown in a language: the Latin face first,
    // then the other scripts', the language's own style of Han characters before the others' (a
    // Japanese reader expects Japanese forms of the characters Chinese shares).
    static const std::vector<FontFace>& ChainFor(std::string_view language);
    // Every face file, for the content checks.
    static std::vector<const char*> AllFiles();
};

} // namespace fb
