/*
 * Drives the developer console through typed text and key presses, then checks the edited line,
 * the printed output and the effects of the commands it runs. The fixture registers three commands
 * whose handlers write to its own counters, so a test can tell a line that ran from one that was
 * refused. Commands live in a registry shared by the whole process, which is why it is cleared
 * around each fixture test. The last test needs neither console nor registry: it checks only how
 * the view splits long lines into rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Commands.hpp"
#include "engine/core/Log.hpp"
#include "platform/console/DeveloperConsole.hpp"
#include "platform/console/DeveloperConsoleView.hpp"

namespace fb {
namespace {

class DeveloperConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Commands::Clear();
        // A handler receives both an int and a bool and reads just the one its CommandArg kind
        // calls for.
        Commands::Register("money", "Add some money", CommandArg::Int, [this](int n, bool) { money += n; });
        Commands::Register("win", "Win current battle", CommandArg::None, [this](int, bool) { ++wins; });
        Commands::Register("UseAds", "Turn On/Off AD", CommandArg::Bool, [this](int, bool on) { ads = on; });
        console.SetOpen(true);
    }
    // The handlers capture this, so they must leave the shared registry before the fixture is
    // destroyed.
    void TearDown() override { Commands::Clear(); }
    void Keys(std::vector<TypedInput> typed) { console.Apply(typed); }
    static TypedInput K(Key key) { return {key, {}}; }
    static TypedInput T(std::string text) { return {Key::None, std::move(text)}; }
    // Matches a substring of any line printed so far, so text left by an earlier command in the
    // same test counts too.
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
    // The line goes "monex", "mone", "money 5", "money 50": text and keys take effect strictly in
    // the order given.
    Keys({T("monex"), K(Key::Backspace), T("y 5"), T("0"), K(Key::Enter)});
    EXPECT_EQ(money, 50);
    EXPECT_EQ(console.Line(), "");
    EXPECT_TRUE(Printed("> money 50"));
    // The console key's character never lands in the line; pasted control characters are dropped.
    Keys({T("`wi\nn"), K(Key::Enter)});
    EXPECT_EQ(wins, 1);
}

TEST_F(DeveloperConsoleTest, BackspaceRemovesAWholeCharacter) {
    // The character takes two bytes in UTF-8; removing a single byte would leave a broken sequence
    // behind. The second Backspace checks that an empty line stays empty.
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
    EXPECT_TRUE(ads);
}

TEST_F(DeveloperConsoleTest, HelpListsEveryCommandInRegistrationOrder) {
    console.Type("help");
    console.Submit();
    std::vector<std::string> lines(console.Output().begin(), console.Output().end());
    // Stops the test before size() - 3 could wrap around. The entries are counted from the end, so
    // whatever is printed before them does not matter.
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
    console.HistoryPrevious();
    EXPECT_EQ(console.Line(), "win"); // a repeated line is kept once
    console.HistoryPrevious();
    EXPECT_EQ(console.Line(), "money 1");
    // Already at the oldest line, so this step stays put and is not counted: two steps forward,
    // through "win", are enough to get back to the draft.
    console.HistoryPrevious();
    EXPECT_EQ(console.Line(), "money 1");
    console.HistoryNext();
    console.HistoryNext();
    EXPECT_EQ(console.Line(), "mo");
}

TEST_F(DeveloperConsoleTest, TabCompletesCommandNames) {
    Keys({T("m"), K(Key::Tab)});
    EXPECT_EQ(console.Line(), "money ");
    Commands::Register("Level", "Load some level", CommandArg::Int, [](int, bool) {});
    Commands::Register("LevelUp", "test", CommandArg::None, [](int, bool) {});
    // Enter first submits the pending "money ", which empties the line before "L" is typed.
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

TEST_F(DeveloperConsoleTest, TheLineAndTheHistoryAreBounded) {
    console.Type(std::string(200000, '7'));
    EXPECT_EQ(console.Line(), std::string(DeveloperConsole::MaxLineBytes, '7'));
    console.Type("8");
    EXPECT_EQ(console.Line().size(), DeveloperConsole::MaxLineBytes);
    console.Submit();
    EXPECT_TRUE(Printed(std::string(DeveloperConsole::MaxLineBytes, '7')));

    // A paste of two-byte characters is cut between two of them.
    std::string accents;
    for (int i = 0; i < 700; ++i) {
        accents += "\xc3\xa9";
    }
    // The leading "x" puts each pair at an odd offset, so the byte limit falls inside a pair and
    // the line ends one byte short of it.
    console.Type("x" + accents);
    ASSERT_EQ(console.Line().size(), DeveloperConsole::MaxLineBytes - 1);
    EXPECT_EQ(console.Line(), "x" + accents.substr(0, DeveloperConsole::MaxLineBytes - 2));
    console.Submit();

    for (std::size_t i = 0; i < DeveloperConsole::MaxHistory + 30; ++i) {
        console.Type("money " + std::to_string(i));
        console.Submit();
    }
    // Walks ten steps further back than the history holds, to show that it stops at the oldest
    // line. With 30 more submitted than kept, "money 0" to "money 29" are gone.
    for (std::size_t i = 0; i < DeveloperConsole::MaxHistory + 10; ++i) {
        console.HistoryPrevious();
    }
    EXPECT_EQ(console.Line(), "money 30"); // the oldest line kept
}

TEST(DeveloperConsoleViewTest, LongLinesWrapIntoRowsOfWholeCharacters) {
    struct Case {
        const char* Name;
        std::string Line;
        std::vector<std::string> Rows;
    };
    const std::string e = "\xc3\xa9";
    std::string e8, e10;
    for (int i = 0; i < 8; ++i) {
        e8 += e;
    }
    e10 = e8 + e + e;
    // Rows are 10 characters wide, counted in characters rather than bytes: e10 fills a row with
    // 20 bytes. A break after a space is taken at index 7 but not at index 2, where the row is
    // filled to "aa bbbbbbb" instead. The space stays at the end of its row, so no text is lost.
    const Case cases[] = {
        {"empty", "", {""}},
        {"short", "money 5", {"money 5"}},
        {"no spaces",
         std::string(25, '1'),
         {std::string(10, '1'), std::string(10, '1'), std::string(5, '1')}},
        {"a space in the second half", "aaaaaaa bbbbbbbbbb", {"aaaaaaa ", "bbbbbbbbbb"}},
        {"a space in the first half", "aa bbbbbbbbbbbbbbb", {"aa bbbbbbb", "bbbbbbbb"}},
        {"two-byte characters", e10 + e8, {e10, e8}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        DeveloperConsoleView::AppendWrapped(rows, c.Line, 10);
        EXPECT_EQ(rows, c.Rows) << c.Name;
    }

    // A long line without a space: every row full but the last, and nothing lost or repeated.
    const std::string digits(200000, '3');
    std::vector<std::string> rows;
    DeveloperConsoleView::AppendWrapped(rows, digits);
    const std::size_t columns = DeveloperConsoleView::WrapColumns;
    // Division rounded up: 25 digits in rows of 10 would give (25 + 9) / 10 = 3 rows.
    ASSERT_EQ(rows.size(), (digits.size() + columns - 1) / columns);
    std::string joined;
    for (const std::string& row : rows) {
        EXPECT_LE(row.size(), columns);
        joined += row;
    }
    EXPECT_EQ(joined, digits);
}

} // namespace
} // namespace fb
