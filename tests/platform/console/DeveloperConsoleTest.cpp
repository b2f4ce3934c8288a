/*
 * Exercises the developer console from typed input to executed command. The fixture fills the
 * shared command registry with one command for each argument kind, and their handlers change plain
 * counters and flags that the tests read back. Input goes in either as a batch of keys and text or
 * through direct calls for typing, submitting and walking the history. Results are read from the
 * edit line, the printed output and those counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Commands.hpp"
#include "engine/core/Log.hpp"
#include "platform/console/DeveloperConsole.hpp"

namespace fb {
namespace {

class DeveloperConsoleTest : public ::testing::Test {
protected:
    // The registry is static and outlives a test, and these handlers capture the fixture. It is
    // cleared here to start from a known list and again in TearDown so that no handler is left
    // pointing at a destroyed object.
    void SetUp() override {
        Commands::Clear();
        Commands::Register("money", "Add some money", CommandArg::Int, [this](int n, bool) { money += n; });
        Commands::Register("win", "Win current battle", CommandArg::None, [this](int, bool) { ++wins; });
        Commands::Register("UseAds", "Turn On/Off AD", CommandArg::Bool, [this](int, bool on) { ads = on; });
        console.SetOpen(true);
    }
    void TearDown() override { Commands::Clear(); }
    // Hands the whole batch over in one call, so text and keys have to be applied in the order
    // given.
    void Keys(std::vector<TypedInput> typed) { console.Apply(typed); }
    static TypedInput K(Key key) { return {key, {}}; }
    static TypedInput T(std::string text) { return {Key::None, std::move(text)}; }
    // Matches part of a line anywhere in the kept output, so text printed earlier in the same test
    // counts as well.
    bool Printed(const std::string& text) const {
        for (const std::string& line : console.Output()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    DeveloperConsole console;
    int money = 0, wins = 0;
    bool ads = true;
};

TEST_F(DeveloperConsoleTest, TypingInOrderRunsTheLineOnEnter) {
    // "monex" loses its x, then "y 5" and "0" make "money 50".
    Keys({T("monex"), K(Key::Backspace), T("y 5"), T("0"), K(Key::Enter)});
    EXPECT_EQ(money, 50);
    EXPECT_EQ(console.Line(), "");
    EXPECT_TRUE(Printed("> money 50"));
    // The console key's character never lands in the line; pasted control characters are dropped.
    Keys({T("`wi\nn"), K(Key::Enter)});
    EXPECT_EQ(wins, 1);
}

TEST_F(DeveloperConsoleTest, BackspaceRemovesAWholeCharacter) {
    // The letter takes two bytes in UTF-8, so removing a single byte would leave a broken
    // character behind. The second Backspace checks that an empty line stays empty.
    console.Type("é");
    console.Backspace();
    EXPECT_EQ(console.Line(), "");
    console.Backspace();
    EXPECT_EQ(console.Line(), "");
}

TEST_F(DeveloperConsoleTest, BadLinesAnswerWithTheReasonAndRunNothing) {
    struct Case {
        const char* Line;
        const char* Answer;
    };
    const Case cases[] = {
        {"nope", "Unknown command: nope"},
        {"money", "needs an integer argument"},
        {"money ten", "needs an integer argument, not \"ten\""},
        {"money 99999999999", "out of range"},
        {"win now", "takes no argument"},
        {"UseAds maybe", "needs true or false, not \"maybe\""},
    };
    for (const Case& c : cases) {
        console.Type(c.Line);
        console.Submit();
        EXPECT_TRUE(Printed(c.Answer)) << c.Line;
    }
    EXPECT_EQ(money, 0);
    EXPECT_EQ(wins, 0);
    // The flag starts as true, so a bad argument read as false would show up here.
    EXPECT_TRUE(ads);
}

TEST_F(DeveloperConsoleTest, HelpListsEveryCommandInRegistrationOrder) {
    console.Type("help");
    console.Submit();
    std::vector<std::string> lines(console.Output().begin(), console.Output().end());
    // The echoed "help" line and the three commands; counting from the end ignores whatever was
    // printed before.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], "money <number> - Add some money");
    EXPECT_EQ(lines[lines.size() - 2], "win - Win current battle");
    EXPECT_EQ(lines[lines.size() - 1], "UseAds <true|false> - Turn On/Off AD");
}

TEST_F(DeveloperConsoleTest, HistoryWalksBackAndReturnsToTheDraft) {
    for (const char* line : {"money 1", "win", "win"}) {
        console.Type(line);
        console.Submit();
    }
    console.Type("mo");
    // Leaves the unfinished "mo" for the history, which must keep it until the walk forward passes
    // the newest entry.
    console.HistoryPrevious();
    EXPECT_EQ(console.Line(), "win"); // a repeated line is kept once
    console.HistoryPrevious();
    EXPECT_EQ(console.Line(), "money 1");
    // Already at the oldest entry, so another step back stays there. Two steps forward then go
    // through "win" to the draft.
    console.HistoryPrevious();
    EXPECT_EQ(console.Line(), "money 1");
    console.HistoryNext();
    console.HistoryNext();
    EXPECT_EQ(console.Line(), "mo");
}

TEST_F(DeveloperConsoleTest, TabCompletesCommandNames) {
    Keys({T("m"), K(Key::Tab)});
    // A single match is completed in full with a space, ready for the argument.
    EXPECT_EQ(console.Line(), "money ");
    Commands::Register("Level", "Load some level", CommandArg::Int, [](int, bool) {});
    Commands::Register("LevelUp", "test", CommandArg::None, [](int, bool) {});
    // Enter first submits the leftover "money ", which empties the line so that "L" starts a new
    // one.
    Keys({K(Key::Enter), T("L"), K(Key::Tab)});
    EXPECT_EQ(console.Line(), "Level"); // the shared start, with the names listed
    EXPECT_TRUE(Printed("Level  LevelUp"));
    Keys({K(Key::Escape)});
    EXPECT_FALSE(console.IsOpen());
}

TEST_F(DeveloperConsoleTest, ShowsTheLastLogLinesAndKeepsABoundedNumber) {
    DeveloperConsole small(3);
    for (int i = 0; i < 5; ++i) {
        Log::Info("line " + std::to_string(i));
    }
    Log::Warning("careful");
    std::vector<std::string> lines(small.Output().begin(), small.Output().end());
    EXPECT_EQ(lines, (std::vector<std::string>{"line 3", "line 4", "warning: careful"}));
}

} // namespace
} // namespace fb
