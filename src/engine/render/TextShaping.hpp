#pragma once
// Engine-internal: how one line of text becomes runs the font library can shape. The line is put in
// display order with the Unicode bidirectional algorithm (an Arabic sentence reads right to left, a
// Latin name or a number inside it left to right), and split where the font has to change, since each
// font covers only some scripts (the Latin font has no Arabic letters, the Arabic font no Japanese).
// Each run is then shaped by itself, in its own direction: the renderer draws the runs left to right
// in the order given here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.hpp"

namespace fb {

// The writing systems the game ships fonts for (ISO 15924 codes, which the shaper takes too).
enum class TextScript { Common, Latin, Cyrillic, Greek, Arabic, Devanagari, Hangul, Kana, Han };
const char* ScriptCode(TextScript script);
TextScript ScriptOf(char32_t c);

enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct ShapedRun {
    std::string Utf8; // the run's characters in logical (reading) order
    int Font = 0;     // index of the font chosen for it
    bool RightToLeft = false;
    TextScript Script = TextScript::Common;
};

// Splits one line (no '\n') into runs in display order. covers(font, c) tells whether font index font
// draws c; fonts are tried in order 0, 1, ... and a character no font draws goes to font 0. Characters
// that belong to no script (spaces, punctuation, digits) stay in the run around them when its font
// draws them. base: the paragraph direction; Auto takes it from the first strong letter, and from
// the fallback when there is none (an Arabic interface shows "123" right-aligned as its own).
std::vector<ShapedRun> ShapeRuns(std::string_view line, TextDirection base, bool fallbackRightToLeft,
                                 int fonts, const std::function<bool(int, char32_t)>& covers);

// Whether the line's paragraph direction is right to left (for aligning it).
bool ParagraphIsRightToLeft(std::string_view line, TextDirection base, bool fallbackRightToLeft);

} // namespace fb
