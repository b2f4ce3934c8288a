#include <gtest/gtest.h>

#include "engine/core/SearchFold.hpp"
#include "engine/core/Utf8.hpp"

namespace fb {
namespace {

TEST(SearchFoldTest, FoldsCaseAndAccentsInEveryShippedScript) {
    struct Case {
        const char* Text;
        const char* Case;   // FoldCase
        const char* Search; // FoldForSearch
    };
    const Case cases[] = {
        {"Côte d'Ivoire", "côte d'ivoire", "cote d'ivoire"},
        {"STRASSE Straße", "strasse strasse", "strasse strasse"},
        {"ПРИВЕТ Ёлка", "привет ёлка", "привет елка"}, // Cyrillic case; ё reads as е in a search
        {"İstanbul Irak ırak", "i\u0307stanbul irak ırak", "istanbul irak irak"}, // Turkish i's
        {"ΟΔΥΣΣΕΥΣ Ἀθῆναι", "οδυσσευσ ἀθη\u0342ναι", "οδυσσευσ αθηναι"},
        {"مِصْر أَلمانيا", "مِصْر أَلمانيا", "مصر المانيا"},      // harakat and hamza marks go in a search
        {"ＦＲＡＮＣＥ ﬁ", "ｆｒａｎｃｅ fi", "france fi"}, // full-width letters and ligatures
        {"Łódź Ærø Þórshöfn", "łódź ærø þórshöfn", "lodz aero thorshofn"},
        {"भारत हिन्दी", "भारत हिन्दी", "भारत हिन्दी"},          // vowel signs and viramas change a word: kept
        {"ガーナ ぎ", "ガーナ ぎ", "カ\u3099ーナ き\u3099"}, // so do the kana voicing marks
        {"한국 中国", "한국 中国", "한국 中国"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeUtf8(FoldCase(c.Text)), c.Case) << c.Text;
        EXPECT_EQ(EncodeUtf8(FoldForSearch(c.Text)), c.Search) << c.Text;
    }
    EXPECT_TRUE(ContainsForSearch("Türkiye", "TURK"));
    EXPECT_TRUE(ContainsForSearch("Ирак", "ирак"));
    EXPECT_FALSE(ContainsIgnoringCase("elan", "élan")) << "case only: accents still count";
    EXPECT_TRUE(ContainsIgnoringCase("ÉLAN", "élan"));
}

} // namespace
} // namespace fb
