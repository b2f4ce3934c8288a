/*
 * Checks the text form of a battle command in both directions. Valid commands are written out,
 * parsed back and compared for equality, and one exact spelling is pinned. The parser must also
 * refuse near misses, so that a command has a single accepted spelling.
 */
#include <gtest/gtest.h>

#include "game/battle/BattleCommand.hpp"

namespace fb {
namespace {

TEST(BattleCommand, TextFormReadsBackAsTheSameCommand) {
    // Covers one and several senders, place 0, the highest place 9999, and the largest step a
    // 64-bit unsigned number can hold.
    const BattleCommand commands[] = {
        {{3}, 9, 0},
        {{0, 12, 7}, 0, 18446744073709551615ull},
        {{9999}, 9999, 1200},
    };
    for (const BattleCommand& command : commands) {
        auto back = BattleCommand::Parse(command.ToText());
        ASSERT_TRUE(back) << command.ToText();
        EXPECT_EQ(*back, command) << command.ToText();
    }
    EXPECT_EQ((BattleCommand{{3, 5}, 9, 1200}).ToText(), "send 3 5 to 9 at 1200");
}

TEST(BattleCommand, AnythingElseIsRefused) {
    std::string many = "send";
    // 257 senders are too many. The ending added at the check is well formed, so the refusal is
    // due to the count.
    for (int i = 0; i < 257; ++i) {
        many += " 1";
    }
    // The step 18446744073709551616 is one more than 64 bits can hold and must be refused, not
    // wrapped to 0.
    const char* texts[] = {
        "",
        "send",
        "send to 9 at 1",        // nobody sends
        "send 3 to 9",           // no step
        "send 3 to 9 at",        //
        "send 3 to 9 at 1 more", // trailing words
        "send 3 to 9 at 1 ",     // trailing space
        "send  3 to 9 at 1",     // an empty word
        "send -3 to 9 at 1",     // a negative place
        "send 03 to 9 at 1",     // two spellings of one place
        "send 10000 to 9 at 1",  // beyond any stage
        "send 3 to 9 at 18446744073709551616",
        "move 3 to 9 at 1",
        "send 3 to 9\r at 1",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(BattleCommand::Parse(text)) << "'" << text << "'";
    }
    EXPECT_FALSE(BattleCommand::Parse(many + " to 2 at 3"));
}

} // namespace
} // namespace fb
