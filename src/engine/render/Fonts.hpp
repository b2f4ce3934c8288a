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
    const char* Scripts; // the scripts it is there for, as ISO 15924 codes ("Arab", "Hani Kana")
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

    // Whether a face file is at hand. The browser build leaves the faces of every script but Latin's out
    // of its first download (cmake/WebApp.cmake): such a file comes from the page's fonts/ folder when it
    // is first asked for, and is at hand once it has come. Elsewhere every face is at hand.
    static bool Present(const char* file);
    // Starts fetching an absent face file (once; a fetch that failed is not tried again).
    static void Request(const char* file);
    // How many face files have come since the start: a change means texts may draw differently now.
    static int Arrivals();
};

} // namespace fb
