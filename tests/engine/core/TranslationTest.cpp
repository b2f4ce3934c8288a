/*
 * Checks two sides of translation: choosing a shipped language from the system's preferences, and
 * looking texts up in the current one. The first needs no engine, since the shipped list is passed
 * in. The second installs a small parsed catalogue in a running engine, reads through the free Tr
 * functions, then switches back to English and counts the change notices.
 */
#include <gtest/gtest.h>

#include "engine/core/Translation.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

TEST(TranslationTest, MatchesSystemPreferencesToShippedLanguages) {
    std::vector<LanguageInfo> shipped;
    for (const char* code : {"en", "es", "pt-BR", "de", "tr", "ja", "zh-Hans"}) {
        shipped.push_back({code, code, "Latn", false, false});
    }
    // Only this entry has the last flag set, and it must not be matched even when its exact code
    // is asked for.
    shipped.push_back({"en-XA", "pseudo", "Latn", false, true});
    struct Case {
        std::vector<std::string> Preferences;
        const char* Expected;
    };
    const Case cases[] = {
        {{"pt_BR.UTF-8"}, "pt-BR"},
        {{"pt_PT.UTF-8"}, "pt-BR"}, // the same language in another region
        {{"de_AT.UTF-8@euro"}, "de"},
        {{"zh_CN.UTF-8"}, "zh-Hans"},
        {{"zh-SG"}, "zh-Hans"},
        {{"zh-TW", "ja-JP"}, "ja"}, // traditional Chinese is not shipped: the next preference
        {{"C"}, "en"},
        {{"POSIX", "tr_TR.UTF-8"}, "tr"},
        {{"nl_NL.UTF-8"}, "en"},
        {{"en-XA"}, "en"}, // the pseudo-language is never a player's choice
        {{}, "en"},
    };
    for (const Case& c : cases) {
        // The label guards against the empty list, which has no first preference to print.
        EXPECT_EQ(Translations::Match(c.Preferences, shipped), c.Expected)
            << (c.Preferences.empty() ? "" : c.Preferences[0]);
    }
}

TEST(TranslationTest, LookupsFollowTheCurrentLanguageAndSwitchLive) {
    EXPECT_EQ(Tr("PLAY"), "PLAY") << "no engine: the English text";
    Engine engine;
    Translations& translations = *Translations::Current();
    int changes = 0;
    translations.Changed().Subscribe([&] { ++changes; });

    translations.Use(LanguageInfo{"ru", "Русский", "Cyrl", false, false}, Catalogue::Parse(R"(msgid ""
msgstr "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"
msgid "PLAY"
msgstr "ИГРАТЬ"
msgid "You get {coins} coins"
msgstr "Вы получаете {coins} монет"
msgid "{n} coin"
msgid_plural "{n} coins"
msgstr[0] "{n} монета"
msgstr[1] "{n} монеты"
msgstr[2] "{n} монет"
)"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Tr("PLAY"), "ИГРАТЬ");
    EXPECT_EQ(Tr("SHOP"), "SHOP") << "untranslated: English";
    EXPECT_EQ(TrFormat("You get {coins} coins", {{"coins", "1200"}}), "Вы получаете 1200 монет");
    // By the catalogue's rule 22 ends in 2 and 22 % 100 is at least 20, which gives form 1,
    // "монеты".
    EXPECT_EQ(TrCount("{n} coin", "{n} coins", 22), "22 монеты");
    // With no entry in the catalogue the English pair is used, and with it the English choice of
    // singular for 1 and plural for 5.
    EXPECT_EQ(TrCount("{n} life", "{n} lives", 1), "1 life");
    EXPECT_EQ(TrCount("{n} life", "{n} lives", 5), "5 lives");

    EXPECT_FALSE(translations.Use("xx")) << "an unknown code keeps the language";
    EXPECT_EQ(translations.Code(), "ru");
    ASSERT_TRUE(translations.Use("en"));
    // Two, not three: the refused "xx" sent no notice.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Tr("PLAY"), "PLAY");
}

} // namespace
} // namespace fb
