#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextShaping.hpp"

namespace fb {
namespace {

// Three faces: 0 draws Latin and Cyrillic, 1 Arabic, 2 Han and kana; the first two draw ASCII too.
bool Covers(int face, char32_t c) {
    const TextScript script = ScriptOf(c);
    switch (face) {
    case 0:
        return c < 0x80 || script == TextScript::Latin || script == TextScript::Cyrillic;
    case 1:
        return c < 0x80 || script == TextScript::Arabic;
    case 2:
        return script == TextScript::Han || script == TextScript::Kana || (c >= 0x3000 && c < 0x3040);
    default:
        return false;
    }
}

// The runs as "text|face|direction" joined by " / ", in display order.
std::string Runs(const std::string& line, bool rightToLeftLanguage = false) {
    std::string out;
    for (const ShapedRun& run : ShapeRuns(line, TextDirection::Auto, rightToLeftLanguage, 3, Covers)) {
        out += (out.empty() ? "" : " / ") + run.Utf8 + "|" + std::to_string(run.Font) + "|" +
               (run.RightToLeft ? "rtl" : "ltr");
    }
    return out;
}

TEST(TextShapingTest, LinesSplitIntoRunsByFontAndDirectionInDisplayOrder) {
    struct Case {
        const char* Line;
        bool RightToLeftLanguage;
        const char* Expected;
    };
    const Case cases[] = {
        {"PLAY 123", false, "PLAY 123|0|ltr"},
        {"ИГРАТЬ", false, "ИГРАТЬ|0|ltr"},
        // A right-to-left sentence with a Latin name in it: the name reads left to right, placed where
        // the sentence's order puts it (at the left end, as the sentence ends there).
        {"مرحبا Brazil", false, "Brazil|0|ltr / مرحبا |1|rtl"},
        {"Go مرحبا now", false, "Go |0|ltr / مرحبا|1|rtl /  now|0|ltr"},
        // Digits inside Arabic keep their own left-to-right order.
        {"المستوى 12", false, "12|0|ltr / المستوى |1|rtl"},
        // A Japanese sentence with a Latin country name: the font changes per run.
        {"ブラジルへようこそ Brazil", false, "ブラジルへようこそ|2|ltr /  Brazil|0|ltr"},
        {"レベル 5", false, "レベル|2|ltr /  5|0|ltr"},
        // A line with no strong letters takes the language's direction (the sign goes to the number's
        // right, as in any right-to-left page), but digits stay in order.
        {"+400", true, "400|0|ltr / +|0|rtl"},
        {"+400", false, "+400|0|ltr"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Runs(c.Line, c.RightToLeftLanguage), c.Expected) << c.Line;
    }
    EXPECT_TRUE(ParagraphIsRightToLeft("مرحبا Brazil", TextDirection::Auto, false));
    EXPECT_FALSE(ParagraphIsRightToLeft("Brazil مرحبا", TextDirection::Auto, true));
    EXPECT_TRUE(ParagraphIsRightToLeft("123", TextDirection::Auto, true));
}

TEST(TextShapingTest, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), U"a\u00e9");
    EXPECT_EQ(DecodeUtf8("\xC3"), U"\ufffd");                     // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\ufffd\ufffd");           // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\ufffd\ufffd\ufffd"); // a surrogate
    std::string round;
    for (char32_t c : std::u32string(U"aé€😀")) {
        AppendUtf8(round, c);
    }
    EXPECT_EQ(round, "aé€😀");
}

} // namespace
} // namespace fb
