/*
 * Checks that markup is cut into an ordered list of text and sprite runs, with a flag of true
 * marking a run that holds a sprite name, and that whatever is not a complete named sprite tag
 * stays in the text unchanged.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextMarkup.hpp"

namespace fb {
namespace {

TEST(TextMarkup, SplitsSpriteTagsFromText) {
    struct Case {
        const char* Input;
        std::vector<TextRun> Runs;
    };
    const Case cases[] = {
        {"120 <sprite name=coin>", {{false, "120 "}, {true, "coin"}}},
        {"<sprite name=ad>", {{true, "ad"}}},
        {"<sprite name=\"coin\">x2", {{true, "coin"}, {false, "x2"}}},
        {"a<sprite=coin>b<sprite name=ad>", {{false, "a"}, {true, "coin"}, {false, "b"}, {true, "ad"}}},
        {"plain", {{false, "plain"}}},
        {"", {}},
        // Other tags, broken tags and tags without a name are text.
        {"<b>5</b>", {{false, "<b>5</b>"}}},
        {"5 <sprite name=coin", {{false, "5 <sprite name=coin"}}},
        {"<sprite>1<sprites name=x>", {{false, "<sprite>1<sprites name=x>"}}},
        {"1 < 2 <sprite name=coin>", {{false, "1 < 2 "}, {true, "coin"}}},
    };
    for (const auto& c : cases) {
        // The runs are compared as a whole list, so a stray empty run beside a tag would fail too.
        // The input is printed to tell which row it was.
        EXPECT_EQ(ParseTextMarkup(c.Input), c.Runs) << c.Input;
    }
}

} // namespace
} // namespace fb
