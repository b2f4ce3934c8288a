/*
 * Splits a line of UTF-8 text into runs that can each be shaped with one font, one script and one
 * direction, and returns them in display order, left to right. The line is decoded to code points,
 * FriBidi gives each an embedding level, and neighbours are then grouped by level, font and
 * script. Runs are built in reading order and only afterwards reordered by level, so the text
 * inside a run stays in reading order. The paragraph direction query uses the same level
 * computation, so both agree on a line's direction when given the same arguments.
 */
#include "engine/render/TextShaping.hpp"

#include <algorithm>

#include "engine/core/Utf8.hpp"

#include <fribidi.h>

namespace fb {

// Gives the four-letter ISO 15924 tag of a script. Common leaves the switch and shares the final
// return, "Zyyy", with any value outside the enum.
const char* ScriptCode(TextScript script) {
    switch (script) {
    case TextScript::Latin:
        return "Latn";
    case TextScript::Cyrillic:
        return "Cyrl";
    case TextScript::Greek:
        return "Grek";
    case TextScript::Arabic:
        return "Arab";
    case TextScript::Devanagari:
        return "Deva";
    case TextScript::Hangul:
        return "Hang";
    case TextScript::Kana:
        return "Kana";
    case TextScript::Han:
        return "Hani";
    case TextScript::Common:
        break;
    }
    return "Zyyy";
}

// Binary search over ranges that must stay sorted and must not overlap. For U+00D7 the search
// stops at the range starting at 0x00D8, the step back lands on 0x00C0 to 0x00D6, and since 0x00D7
// is past that end the result is Common.
TextScript ScriptOf(char32_t c) {
    struct Range {
        char32_t First, Last;
        TextScript Script;
    };
    // Ordered by first code point; combining marks, digits, punctuation and symbols are Common.
    static constexpr Range ranges[] = {
        {U'A', U'Z', TextScript::Latin},          {U'a', U'z', TextScript::Latin},
        {0x00AA, 0x00AA, TextScript::Latin},      {0x00BA, 0x00BA, TextScript::Latin},
        {0x00C0, 0x00D6, TextScript::Latin},      {0x00D8, 0x00F6, TextScript::Latin},
        {0x00F8, 0x024F, TextScript::Latin},      {0x0370, 0x03FF, TextScript::Greek},
        {0x0400, 0x052F, TextScript::Cyrillic},   {0x0600, 0x065F, TextScript::Arabic},
        {0x066A, 0x06EF, TextScript::Arabic},     {0x06FA, 0x06FF, TextScript::Arabic},
        {0x0750, 0x077F, TextScript::Arabic},     {0x08A0, 0x08FF, TextScript::Arabic},
        {0x0900, 0x097F, TextScript::Devanagari}, {0x1100, 0x11FF, TextScript::Hangul},
        {0x1E00, 0x1EFF, TextScript::Latin},      {0x3040, 0x30FF, TextScript::Kana},
        {0x3130, 0x318F, TextScript::Hangul},     {0x31F0, 0x31FF, TextScript::Kana},
        {0x3400, 0x4DBF, TextScript::Han},        {0x4E00, 0x9FFF, TextScript::Han},
        {0xA8E0, 0xA8FF, TextScript::Devanagari}, {0xAC00, 0xD7AF, TextScript::Hangul},
        {0xF900, 0xFAFF, TextScript::Han},        {0xFB50, 0xFDFF, TextScript::Arabic},
        {0xFE70, 0xFEFF, TextScript::Arabic},     {0xFF21, 0xFF3A, TextScript::Latin},
        {0xFF41, 0xFF5A, TextScript::Latin},      {0xFF66, 0xFF9F, TextScript::Kana},
        {0x20000, 0x3134F, TextScript::Han},
    };
    const auto* end = std::end(ranges);
    const auto* it =
        std::upper_bound(std::begin(ranges), end, c, [](char32_t v, const Range& r) { return v < r.First; });
    // A character before 'A', such as a digit or a space, has no range to step back to.
    if (it == std::begin(ranges)) {
        return TextScript::Common;
    }
    --it;
    return c <= it->Last ? it->Script : TextScript::Common;
}

namespace {

bool IsWhitespace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// The embedding level of every character (even: left to right, odd: right to left) and the paragraph's.
std::vector<std::uint8_t> Levels(const std::u32string& text, TextDirection base, bool fallbackRightToLeft,
                                 std::uint8_t& paragraph) {
    std::vector<std::uint8_t> levels(text.size(), 0);
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> computed(text.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    // Needs the bidi types filled in just above, so the order of these two calls matters.
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // An explicit base is binding. The weak forms (WRTL, WLTR) let the first strongly directional
    // character decide, and the fallback counts only when the line has none, as in "123".
    FriBidiParType direction = base == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                               : base == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                               : fallbackRightToLeft                ? FRIBIDI_PAR_WRTL
                                                                    : FRIBIDI_PAR_WLTR;
    // For an empty line or a FriBidi failure, every character takes the level of the requested or
    // fallback direction.
    if (text.empty() || !fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length,
                                                             &direction, computed.data())) {
        paragraph = direction == FRIBIDI_PAR_RTL || direction == FRIBIDI_PAR_WRTL ? 1 : 0;
        std::fill(levels.begin(), levels.end(), paragraph);
        return levels;
    }
    // FriBidi has by now replaced a weak direction with the one it resolved from the text.
    paragraph = FRIBIDI_IS_RTL(direction) ? 1 : 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        levels[i] = static_cast<std::uint8_t>(computed[i]);
    }
    // Trailing whitespace takes the paragraph's level, so it stays at the line's end.
    for (std::size_t i = text.size(); i > 0 && IsWhitespace(text[i - 1]); --i) {
        levels[i - 1] = paragraph;
    }
    return levels;
}

} // namespace

bool ParagraphIsRightToLeft(std::string_view line, TextDirection base, bool fallbackRightToLeft) {
    std::uint8_t paragraph = 0;
    Levels(DecodeUtf8(line), base, fallbackRightToLeft, paragraph);
    return paragraph % 2 == 1;
}

std::vector<ShapedRun> ShapeRuns(std::string_view line, TextDirection base, bool fallbackRightToLeft,
                                 int fonts, const std::function<bool(int, char32_t)>& covers) {
    const std::u32string text = DecodeUtf8(line);
    std::uint8_t paragraph = 0;
    const std::vector<std::uint8_t> levels = Levels(text, base, fallbackRightToLeft, paragraph);

    struct Run {
        ShapedRun Item;
        std::uint8_t Level = 0;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const TextScript script = ScriptOf(c);
        Run* current = runs.empty() ? nullptr : &runs.back();
        const bool sameLevel = current && current->Level == levels[i];
        // A character of no script stays with the run it is in; a letter of another script than the
        // run's starts a new run even when one font draws both, since each script shapes by itself.
        if (sameLevel && script == TextScript::Common && covers(current->Item.Font, c)) {
            AppendUtf8(current->Item.Utf8, c);
            continue;
        }
        // Fonts are tried in index order, so a lower index is preferred.
        int font = 0;
        while (font < fonts && !covers(font, c)) {
            ++font;
        }
        // No font covers the character: it goes to font 0 rather than being dropped.
        if (font == fonts) {
            font = 0;
        }
        if (sameLevel && current->Item.Font == font &&
            (script == TextScript::Common || current->Item.Script == TextScript::Common ||
             current->Item.Script == script)) {
            // A run opened by a character of no script takes the script of the first letter to
            // join it: in "(abc" the bracket starts a Common run and 'a' turns it Latin.
            if (current->Item.Script == TextScript::Common) {
                current->Item.Script = script;
            }
            AppendUtf8(current->Item.Utf8, c);
            continue;
        }
        Run run;
        run.Item.Font = font;
        run.Item.RightToLeft = levels[i] % 2 == 1;
        run.Item.Script = script;
        run.Level = levels[i];
        AppendUtf8(run.Item.Utf8, c);
        runs.push_back(std::move(run));
    }

    // Display order: from the highest level down to the lowest odd one, every stretch of runs at that
    // level or above is reversed.
    std::uint8_t highest = 0, lowestOdd = 255;
    // With no right-to-left run lowestOdd stays 255, so the reversal loop below never starts.
    for (const Run& run : runs) {
        highest = std::max(highest, run.Level);
        if (run.Level % 2 == 1) {
            lowestOdd = std::min(lowestOdd, run.Level);
        }
    }
    // Runs A B C D with levels 1 2 2 1 become A C B D at level 2, then D B C A at level 1: B and C
    // are back in left-to-right order inside a right-to-left line.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].Level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].Level >= level) {
                ++j;
            }
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    std::vector<ShapedRun> out;
    out.reserve(runs.size());
    for (Run& run : runs) {
        out.push_back(std::move(run.Item));
    }
    return out;
}

} // namespace fb
