#include <gtest/gtest.h>

#include "engine/render/FontCoverage.hpp"
#include "engine/storage/Stores.hpp"
#include "game/frontend/PlayerName.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

// A judge that draws everything but the snowman, so the cleaning itself is what is tested.
bool AllButSnowman(char32_t c) {
    return c != U'\u2603';
}

TEST(PlayerNameTest, CleansTypedText) {
    struct Case {
        const char* Typed;
        const char* Name;
    };
    const Case cases[] = {
        {"Ana", "Ana"},
        {"  Ana   Lucia  ", "Ana Lucia"},
        {"Ana\nLucia\t", "AnaLucia"},
        {"\x7f\xc2\x85"
         "Bo\x1b[31m",
         "Bo[31m"},
        // Direction overrides and isolates, zero-width joiners and the byte-order mark show nothing.
        {"\u202eevil\u202c\u2066x\u2069\u200d\ufeff", "evilx"},
        {"snow\u2603man", "snowman"},
        {"\xff\xfeok\xc3", "ok"},
        {"\u00a0\u3000", ""},
        // Sixteen characters, not bytes: six Devanagari letters stay whole, an over-long name is cut.
        {"\u0928\u092e\u0938\u094d\u0924\u0947", "\u0928\u092e\u0938\u094d\u0924\u0947"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
        // A space is never the sixteenth character kept.
        {"abcdefghijklmno pq", "abcdefghijklmno"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerName::Clean(c.Typed, AllButSnowman), c.Name) << c.Typed;
    }
}

TEST(PlayerNameTest, ShippedFontsJudgeTheLetters) {
    // Latin, Cyrillic, Arabic, Devanagari and Han letters the faces carry; an emoji, a private-use
    // character and an ancient script none of them draws.
    for (char32_t c : {U'A', U'\u00e9', U'\u0416', U'\u0628', U'\u0915', U'\u4e2d', U'\u3042', U'\uac00'}) {
        EXPECT_TRUE(ShippedFontsDraw(c)) << std::hex << std::uint32_t(c);
    }
    for (char32_t c : {U'\U0001F600', U'\uE000', U'\U00012000'}) {
        EXPECT_FALSE(ShippedFontsDraw(c)) << std::hex << std::uint32_t(c);
    }
    EXPECT_EQ(PlayerName::Clean("Jo\U0001F600s\u00e9"), "Jos\u00e9");
}

TEST(PlayerNameTest, StoredCleanedInTheSettings) {
    test::TempDir dir;
    {
        Stores stores(dir.Path());
        EXPECT_EQ(PlayerName::Load(), "");
        EXPECT_EQ(PlayerName::Save(" Mia\t"), "Mia");
    }
    Stores again(dir.Path());
    EXPECT_EQ(Settings::GetString(PlayerName::Key), "Mia");
    // A name written by hand into the settings file is cleaned when read.
    Settings::SetString(PlayerName::Key, "M\u202eia");
    EXPECT_EQ(PlayerName::Load(), "Mia");
}

} // namespace
} // namespace fb
