/*
 * Checks how scenario scripts, files called from them and command line options are read, and which
 * mistakes are reported. ParseScenario turns text into a flat list of steps, or returns nothing
 * and fills a ScenarioError with file, line and message. Called files come through a reader
 * function, so these tests serve them from a map instead of the disk. The last test feeds stored
 * fuzzer inputs from a folder to the same parser and accepts either outcome, as long as a failure
 * names a line and a reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/CommandLine.hpp"
#include "engine/scenario/Scenario.hpp"

namespace fb {
namespace {

TEST(ScenarioParseTest, ValidStepsParse) {
    ScenarioError error;
    auto s = ParseScenario("# a comment\n\n"
                           "exec Level 3\n"
                           "wait 1.5\n"
                           "wait-scene Gameplay 10\n"
                           "wait-log \"Win!\" 300\n"
                           "tap PlayButton\n"
                           "tap 540 960\n"
                           "drag Texas Oklahoma\n"
                           "drag 10 20 Oklahoma\n"
                           "key F1\n"
                           "screenshot out.png\n"
                           "expect-log \"say \\\"hi\\\"\"\n"
                           "expect-setting Level 1\n"
                           "expect-save UnlockedPacks [1,2]\n"
                           "zoom 540 960 1.5\n"
                           "quit\n",
                           "t.scn", &error);
    ASSERT_TRUE(s) << error.Line << ": " << error.Message;
    ASSERT_EQ(s->Steps.size(), 15u);
    EXPECT_EQ(s->Steps[0].Text, "Level 3");
    EXPECT_EQ(s->Steps[0].Line, 3);
    // Seconds is shared between kinds of step: here it is the timeout of wait-log, while for the
    // zoom step below it holds the factor, 1.5.
    EXPECT_DOUBLE_EQ(s->Steps[3].Seconds, 300);
    EXPECT_DOUBLE_EQ(s->Steps[2].Seconds, 10);
    EXPECT_EQ(s->Steps[4].From.Name, "PlayButton");
    ASSERT_TRUE(s->Steps[5].From.Point);
    EXPECT_FLOAT_EQ(s->Steps[5].From.Point->y, 960);
    EXPECT_EQ(s->Steps[7].To.Name, "Oklahoma");
    ASSERT_TRUE(s->Steps[7].From.Point);
    // The quotes around the argument are dropped and the escaped ones inside it are kept as plain
    // quotes.
    EXPECT_EQ(s->Steps[10].Text, "say \"hi\"");
    EXPECT_EQ(s->Steps[12].Value, "[1,2]");
    EXPECT_EQ(s->Steps[13].Kind, StepKind::Zoom);
    EXPECT_DOUBLE_EQ(s->Steps[13].Seconds, 1.5);
    ASSERT_TRUE(s->Steps[13].From.Point);
    EXPECT_FLOAT_EQ(s->Steps[13].From.Point->x, 540);
}

TEST(ScenarioParseTest, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // Messages are matched by a part of their text, so wording around it may change. A lone number
    // after tap counts as half of a place, not as an object's name, and pixels and percentages may
    // not be mixed in one place. Colours need exactly six hex digits: #12345 is one short and
    // #1234GG has letters beyond F.
    std::vector<Case> cases = {
        {"wait 1\nfly away\n", 2, "unknown step 'fly'"},
        {"wait soon\n", 1, "wait needs a number of seconds"},
        {"wait -1\n", 1, "wait needs a number of seconds"},
        {"\n\nwait-log \"never closed\n", 3, "unterminated"},
        {"wait-scene\n", 1, "needs a scene name"},
        {"wait-scene Menu later\n", 1, "timeout must be a number"},
        {"tap 10\n", 1, "two numbers"},
        {"drag Texas\n", 1, "missing target"},
        {"key Hyper\n", 1, "unknown key"},
        {"expect-setting Level\n", 1, "takes 2 arguments"},
        {"quit now\n", 1, "takes 0 arguments"},
        {"exec\n", 1, "exec needs a command line"},
        {"tap a b\n", 1, "unexpected 'b'"},
        {"tap 10% 20\n", 1, "pixels or in percentages"},
        {"expect-visible\n", 1, "takes 1 argument"},
        {"expect-text Coins\n", 1, "takes 2 arguments"},
        {"expect-pixel 10 20 red\n", 1, "#RRGGBB"},
        {"expect-pixel Flag #12345\n", 1, "#RRGGBB"},
        {"expect-pixel Flag #1234GG\n", 1, "#RRGGBB"},
        {"expect-pixel Flag #123456 300\n", 1, "tolerance must be"},
        {"expect-pixel Flag #123456 4 more\n", 1, "unexpected 'more'"},
        {"call\n", 1, "takes 1 argument"},
        {"zoom Texas\n", 1, "zoom needs a place and a factor"},
        {"zoom 10 20 0\n", 1, "factor above 0.01"},
    };
    for (auto& c : cases) {
        // A fresh error for each case keeps the line and message of the case before from passing
        // for this one.
        ScenarioError error;
        EXPECT_FALSE(ParseScenario(c.text, "t.scn", &error)) << c.text;
        EXPECT_EQ(error.Line, c.line) << c.text;
        EXPECT_NE(error.Message.find(c.message), std::string::npos) << c.text << " -> " << error.Message;
    }
}

TEST(ScenarioParseTest, ExpectationsOfLooksAndTexts) {
    ScenarioError error;
    auto s = ParseScenario("expect-visible WinPanel\n"
                           "expect-hidden \"Rate Us\"\n"
                           "expect-text Coins/Text \"120 coins\"\n"
                           "expect-pixel 50% 25% #FFa000 12\n"
                           "expect-pixel Flag #000000\n"
                           "expect-pixel 10 20 #102030 0\n",
                           "t.scn", &error);
    ASSERT_TRUE(s) << error.Line << ": " << error.Message;
    ASSERT_EQ(s->Steps.size(), 6u);
    EXPECT_EQ(s->Steps[0].Kind, StepKind::ExpectVisible);
    EXPECT_EQ(s->Steps[1].Text, "Rate Us");
    EXPECT_EQ(s->Steps[2].Text, "Coins/Text");
    EXPECT_EQ(s->Steps[2].Value, "120 coins");
    ASSERT_TRUE(s->Steps[3].From.Point);
    EXPECT_TRUE(s->Steps[3].From.Fraction);
    // Percentages are stored as shares, 25% as 0.25, with Fraction set; plain pixels leave it
    // unset.
    EXPECT_FLOAT_EQ(s->Steps[3].From.Point->y, 0.25f);
    // Hex digits may be of either case: the a0 in #FFa000 is 160 of 255.
    EXPECT_FLOAT_EQ(s->Steps[3].Colour.g, 160.0f / 255);
    EXPECT_EQ(s->Steps[3].Tolerance, 12);
    EXPECT_EQ(s->Steps[4].From.Name, "Flag");
    // With no tolerance given it is 8; the explicit 0 in the last step must not be taken for a
    // missing one.
    EXPECT_EQ(s->Steps[4].Tolerance, 8);
    EXPECT_FALSE(s->Steps[5].From.Fraction);
    EXPECT_EQ(s->Steps[5].Tolerance, 0);
}

TEST(ScenarioParseTest, CalledFilesPlayInPlaceAndKeepTheirNames) {
    std::map<std::string, std::string> files = {
        {"dir/steps/win.steps", "exec win\ncall menu.steps\n"},
        {"dir/steps/menu.steps", "\ntap MenuButton\n"},
        {"dir/steps/loop.steps", "call loop.steps\n"},
        {"dir/steps/bad.steps", "wait 1\nwait soon\n"},
    };
    ScenarioFileReader read = [&](const std::filesystem::path& file) -> std::optional<std::string> {
        // Paths are normalised before the lookup, so a path joined from folder and name matches
        // its key however it was put together. A name not in the map gives nullopt, which stands
        // for an unreadable file.
        auto it = files.find(file.lexically_normal().generic_string());
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    ScenarioError error;
    auto s = ParseScenario("wait 1\ncall steps/win.steps\nquit\n", "dir/t.scn", &error, read);
    ASSERT_TRUE(s) << error.File << ":" << error.Line << ": " << error.Message;
    // A call leaves no step of its own; the called file's steps take its place: wait, exec win,
    // tap MenuButton, quit. Names are resolved against the calling file's folder, so menu.steps,
    // called from dir/steps/win.steps, is found in dir/steps.
    ASSERT_EQ(s->Steps.size(), 4u);
    EXPECT_EQ(s->Steps[1].Text, "win");
    EXPECT_EQ(std::filesystem::path(s->Steps[1].File).lexically_normal().generic_string(),
              "dir/steps/win.steps");
    EXPECT_EQ(s->Steps[2].Line, 2);
    EXPECT_EQ(s->Steps[2].From.Name, "MenuButton");
    EXPECT_EQ(s->Steps[3].File, "dir/t.scn");
    EXPECT_EQ(s->Steps[3].Line, 3);

    struct Case {
        const char* Text;
        const char* File; // the file the error names, normalised
        int Line;
        const char* Message;
    };
    // A file that can't be read is faulted at the call in the calling file, but a mistake inside a
    // called file at its own line there. The file that calls itself ends at the nesting limit
    // instead of recursing for ever.
    const Case cases[] = {
        {"call steps/none.steps\n", "dir/t.scn", 1, "cannot read the called file"},
        {"wait 1\ncall steps/bad.steps\n", "dir/steps/bad.steps", 2, "wait needs a number"},
        {"call steps/loop.steps\n", "dir/steps/loop.steps", 1, "calls nest deeper"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseScenario(c.Text, "dir/t.scn", &error, read)) << c.Text;
        EXPECT_EQ(std::filesystem::path(error.File).lexically_normal().generic_string(), c.File) << c.Text;
        EXPECT_EQ(error.Line, c.Line) << c.Text;
        EXPECT_NE(error.Message.find(c.Message), std::string::npos) << c.Text << " -> " << error.Message;
    }
}

TEST(CommandLineTest, OptionsAndMistakes) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--seed", "7", "--data-dir", "/tmp/x", "--now",
                                  "2026-12-23T10:00:00", "--seconds", "5", "--scene", "Gameplay",
                                  "--safe-area", "0,100,1080,1700", "--level", "12", "--output", "shots"},
                                 &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->Headless);
    EXPECT_EQ(*cl->Seed, 7u);
    EXPECT_EQ(cl->Now->Hour, 10);
    // The safe area is given as x, y, width and height, so 1700 is the fourth number.
    EXPECT_FLOAT_EQ(cl->SafeArea->height, 1700);
    EXPECT_EQ(*cl->Level, 12);
    EXPECT_EQ(*cl->Output, "shots");
    // Besides missing and unreadable values, this covers options that exclude each other (--frames
    // with --seconds, --level with --record), nan and inf, which a number parser may accept,
    // levels below 1, and 99999999999, which is beyond a 32-bit int.
    for (std::vector<std::string> bad :
         std::vector<std::vector<std::string>>{{"--seed", "x"},
                                               {"--frames"},
                                               {"--output"},
                                               {"--frames", "1", "--seconds", "2"},
                                               {"--now", "yesterday"},
                                               {"--bogus"},
                                               {"--screen", "10x"},
                                               {"--safe-area", "1,2,3"},
                                               {"--safe-area", "nan,0,100,100"},
                                               {"--safe-area", "0,0,inf,100"},
                                               {"--level", "0"},
                                               {"--level", "-3"},
                                               {"--level", "99999999999"},
                                               {"--level", "4", "--record", "r.txt"}}) {
        EXPECT_FALSE(CommandLine::Parse(bad, &error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace fb

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fb {
namespace {

// Inputs the fuzzer once broke the parser with stay parsed cleanly.
TEST(ScenarioParseTest, KeptFuzzInputsParseOrFailCleanly) {
    const std::filesystem::path root = FLAGBALL_FUZZ_REGRESSIONS;
    // The root folder has to exist, so a wrong path fails the test, whereas a missing
    // fuzz_scenario folder below it just means there is nothing to replay.
    ASSERT_TRUE(std::filesystem::is_directory(root)) << "no regressions folder at " << root;
    // The scenario fuzzer has its own folder once it has found something.
    const std::filesystem::path dir = root / "fuzz_scenario";
    if (!std::filesystem::is_directory(dir)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) {
            continue;
        }
        // Binary mode hands the parser the exact bytes that were stored, with no line end
        // translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ScenarioError error;
        // No reader is passed here. Text that parses is fine too; only a failure has more to
        // prove.
        if (!ParseScenario(text.str(), "kept.scn", &error)) {
            EXPECT_GE(error.Line, 1) << entry.path();
            EXPECT_FALSE(error.Message.empty()) << entry.path();
        }
    }
}

} // namespace
} // namespace fb
