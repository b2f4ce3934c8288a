/*
 * Checks how translated text is read and filled in. PluralRule turns a count into the index of a
 * plural form, Catalogue reads gettext text and uses the rule in its header to pick among an
 * entry's forms, and FormatText puts values into named placeholders. Bad input is refused or left
 * out, with the reason handed back through an out-parameter, and a lookup of a left-out entry
 * comes back empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Catalogue.hpp"

namespace fb {
namespace {

TEST(PluralRuleTest, RulesOfShippedLanguagesPickTheirForms) {
    struct Case {
        const char* Rule;
        std::vector<std::pair<std::uint64_t, int>> Counts; // n -> form
    };
    // The counts sit where a rule changes its answer. In the Russian rule 21 gives form 0, but 11
    // fails the n%100!=11 test and, its last digit not being 2 to 4, falls through to form 2. In
    // the Arabic rule 102 leaves a remainder of 2, below both the 3 to 10 range and the 11 and up
    // range, so it gets form 5.
    const Case cases[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}}, // French, Brazilian Portuguese
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},       // Japanese, Korean, Chinese
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
         "2);",
         {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {24, 1}, {12, 2}, {5, 2}, {0, 2}, {111, 2}, {101, 0}}}, // Russian
        {"nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : "
         "5);",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {110, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}}}, // Arabic
        {"nplurals=2; plural=!(n==1);", {{1, 0}, {3, 1}}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto rule = PluralRule::Parse(c.Rule, &error);
        // Has to stop the test on failure, since the loop below dereferences the rule.
        ASSERT_TRUE(rule) << c.Rule << ": " << error;
        for (const auto& [n, form] : c.Counts) {
            EXPECT_EQ(rule->FormFor(n), form) << c.Rule << " n=" << n;
        }
    }
}

TEST(PluralRuleTest, RefusesWhatItCannotRun) {
    // In order: no form count, a form count of zero, an unclosed parenthesis, a conditional
    // without its second branch, an unknown variable, and a stray number after a complete
    // expression.
    for (const char* bad :
         {"plural=(n != 1);", "nplurals=0; plural=0;", "nplurals=2; plural=(n != 1;",
          "nplurals=2; plural=n ? 1;", "nplurals=2; plural=x;", "nplurals=2; plural=n 1;"}) {
        std::string error;
        EXPECT_FALSE(PluralRule::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // An index past the last form reads as the last one, so a sloppy rule cannot index out of range.
    EXPECT_EQ(PluralRule::Parse("nplurals=2; plural=n;")->FormFor(9), 1);
}

// A raw string, so \n and \" reach the parser as two characters each and it has to decode them.
// Problem reports count lines from the comment that opens this text, so adding or removing a line
// above the broken entry changes the number the test expects.
const char* const RussianPo = R"(# Russian
msgid ""
msgstr ""
"Language: ru\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

#: src/game/scenes/Menu.cpp:10
msgid "PLAY"
msgstr "ИГРАТЬ"

msgctxt "direction"
msgid "Back"
msgstr "Назад"

msgid "Back"
msgstr "Вернуться"

msgid "Tap a star\n"
"to rate"
msgstr "Нажмите на звезду,\n"
"чтобы оценить \"игру\""

#, fuzzy
msgid "SHOP"
msgstr "МАГАЗИН?"

msgid "SETTINGS"
msgstr ""

msgid "{n} coin"
msgid_plural "{n} coins"
msgstr[0] "{n} монета"
msgstr[1] "{n} монеты"
msgstr[2] "{n} монет"

msgid "{n} level"
msgid_plural "{n} levels"
msgstr[0] "{n} уровень"
msgstr[1] "{n} уровня"

msgid "broken
msgstr "x"

#~ msgid "OLD"
#~ msgstr "СТАРОЕ"
)";

TEST(CatalogueTest, ReadsEntriesContextsPluralsAndLeavesOutWhatIsNotTranslated) {
    std::vector<std::string> problems;
    const Catalogue catalogue = Catalogue::Parse(RussianPo, &problems);
    EXPECT_EQ(catalogue.HeaderField("Language"), "ru");
    EXPECT_EQ(catalogue.Plural().Forms(), 3);

    ASSERT_TRUE(catalogue.Find("PLAY"));
    EXPECT_EQ(*catalogue.Find("PLAY"), "ИГРАТЬ");
    // The same msgid occurs twice; a lookup without a context must find the entry without one,
    // even though the one with a context comes first.
    EXPECT_EQ(*catalogue.Find("Back"), "Вернуться");
    EXPECT_EQ(*catalogue.Find("Back", "direction"), "Назад");
    // The msgid is spread over two quoted strings, which are joined before the lookup key is
    // formed.
    ASSERT_TRUE(catalogue.Find("Tap a star\nto rate"));
    EXPECT_EQ(*catalogue.Find("Tap a star\nto rate"), "Нажмите на звезду,\nчтобы оценить \"игру\"");

    EXPECT_FALSE(catalogue.Find("SHOP")) << "fuzzy entries show the English text";
    EXPECT_FALSE(catalogue.Find("SETTINGS")) << "empty translations show the English text";
    EXPECT_FALSE(catalogue.Find("OLD")) << "obsolete entries are comments";
    EXPECT_FALSE(catalogue.Find("broken"));

    EXPECT_EQ(*catalogue.FindPlural("{n} coin", 1), "{n} монета");
    // By the header's rule 1 picks form 0, 3 picks form 1 and 11 picks form 2.
    EXPECT_EQ(*catalogue.FindPlural("{n} coin", 3), "{n} монеты");
    EXPECT_EQ(*catalogue.FindPlural("{n} coin", 11), "{n} монет");
    EXPECT_FALSE(catalogue.FindPlural("{n} level", 2)) << "an entry missing a form is left out";
    EXPECT_FALSE(catalogue.FindPlural("PLAY", 2)) << "a plain entry is no plural one";

    // The unterminated string and the short plural entry are reported once each, with their lines; the
    // rest of the broken entry adds nothing.
    ASSERT_EQ(problems.size(), 2u);
    // The short plural entry stands earlier in the text than the broken string, yet it is reported
    // after it.
    EXPECT_NE(problems[0].find("line 41: malformed string after msgid"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"{n} level\" has 2 plural forms where the header says 3"), std::string::npos)
        << problems[1];
}

TEST(CatalogueTest, FillsPlaceholdersByName) {
    EXPECT_EQ(FormatText("You get {coins} coins", {{"coins", "200"}}), "You get 200 coins");
    EXPECT_EQ(FormatText("{b} before {a}", {{"a", "1"}, {"b", "2"}}), "2 before 1");
    // Doubled braces stand for single literal ones and are not looked up as a name.
    EXPECT_EQ(FormatText("{{literal}} {x}", {{"x", "y"}}), "{literal} y");
    EXPECT_EQ(FormatText("{missing} stays", {}), "{missing} stays");
    EXPECT_EQ(FormatText("open {", {}), "open {");
    // Names come back sorted and without repeats, and the escaped {{c}} does not count as one.
    EXPECT_EQ(PlaceholderNames("{b} {a} {b} {{c}}"), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace fb
