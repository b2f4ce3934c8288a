/*
 * Exercises the engine's log through the places a message can reach: stderr, sinks added at run
 * time, an in-process capture and a rotating file. The log's settings are shared by the whole
 * process, so tests that mute the console, raise its level or open a file undo that before they
 * end. Calling OpenFile with an empty path ends file output, and the file tests do so while their
 * temporary directory still exists. The exact strings compared here pin down the line format, the
 * escaping and the cut-off notice.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace fb {
namespace {

TEST(LogTest, LinesReachConsoleSinksAndCapture) {
    LogCapture capture;
    std::vector<std::string> seen;
    const int token = Log::AddSink([&](LogLevel level, std::string_view message) {
        seen.push_back(std::string(ToString(level)) + ":" + std::string(message));
    });
    testing::internal::CaptureStderr();
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    const std::string console = testing::internal::GetCapturedStderr();
    Log::RemoveSink(token);
    Log::Info("after removal");

    EXPECT_EQ(console, "[info] one\n[warning] two\n[error] three\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"info:one", "warning:two", "error:three"}));
    // Contains matches level and text together, so "two" is found as a warning but not as info.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "two"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "two"));
    // The capture outlives the sink: it also holds the line logged after RemoveSink, which makes
    // four against the sink's three.
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines().back().second, "after removal");
}

TEST(LogTest, ConsoleLevelAndSwitchFilterOnlyTheConsole) {
    LogCapture capture;
    testing::internal::CaptureStderr();
    Log::SetConsoleLevel(LogLevel::Warning);
    Log::Info("quiet");
    Log::Warning("loud");
    Log::SetConsoleEnabled(false);
    Log::Error("muted");
    Log::SetConsoleEnabled(true);
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] loud\n");
    // The capture ignores both console settings, so "quiet" and "muted" are counted along with
    // "loud".
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST(LogTest, FileGetsEveryLineAppendedAndReadableAtOnce) {
    test::TempDir dir;
    const auto file = dir / "logs" / "flagball.log";
    Log::SetConsoleEnabled(false);
    Log::OpenFile(file);
    Log::Info("first");
    // Read while still open: a crash right now must not lose the line.
    EXPECT_EQ(test::ReadBytes(file), "[info] first\n");
    // Opening the same path again must append; truncating would lose "first" from the final
    // comparison.
    Log::OpenFile(file);
    Log::Error("second");
    Log::OpenFile({});
    Log::Warning("not in the file");
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(test::ReadBytes(file), "[info] first\n[error] second\n");
}

// Each case logs one message and must give exactly one line in the file, shown as expected.
TEST(LogTest, LoggedTextCannotForgeOrFloodLines) {
    struct Case {
        const char* Name;
        std::string Message;
        std::string Line;
    };
    const std::string longText(Log::MaxLineBytes + 100, 'a');
    // A backslash already in the message is doubled, so a typed \x07 stays distinguishable from an
    // escaped bell byte.
    const Case cases[] = {
        {"forged line", "key \"\x1b[2K\r\n[error] forged\"",
         "[warning] key \"\\x1b[2K\\r\\n[error] forged\"\n"},
        {"tab and bell", "a\tb\ac\\x07", "[warning] a\\tb\\x07c\\\\x07\n"},
        {"too long", longText,
         "[warning] " + std::string(Log::MaxLineBytes, 'a') + " [100 more bytes cut]\n"},
        // U+009B is a terminal's ESC [; the separators end a line in some viewers; an override turns it.
        {"C1 controls and separators", "x\xc2\x9b[2J \xc2\x85 \xe2\x80\xa8 \xe2\x80\xa9 \xe2\x80\xae!",
         "[warning] x\\u009b[2J \\u0085 \\u2028 \\u2029 \\u202e!\n"},
        {"bytes that are not UTF-8", "\x9b[2J \xff \xc3 \xe2\x80 \xc0\xaf \xed\xa0\x80",
         "[warning] \\x9b[2J \\xff \\xc3 \\xe2\\x80 \\xc0\\xaf \\xed\\xa0\\x80\n"},
        {"characters kept", "Z\xc3\xbcrich \xe2\x9c\x93 \xf0\x9f\x8f\x81",
         "[warning] Z\xc3\xbcrich \xe2\x9c\x93 \xf0\x9f\x8f\x81\n"},
        {"cut between characters", std::string(Log::MaxLineBytes - 1, 'a') + "\xc3\xa9zz",
         "[warning] " + std::string(Log::MaxLineBytes - 1, 'a') + "\xc3\xa9 [2 more bytes cut]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const auto file = dir / "flagball.log";
        Log::SetConsoleEnabled(false);
        Log::OpenFile(file);
        // A fresh capture for each case keeps the count at one line.
        LogCapture capture;
        Log::Warning(c.Message);
        Log::OpenFile({});
        Log::SetConsoleEnabled(true);
        EXPECT_EQ(test::ReadBytes(file), c.Line);
        // In-process receivers get the text as it was logged.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].second, c.Message);
    }
}

TEST(LogTest, EscapeCutsWholeCharactersAndEscapes) {
    // The limit counts input bytes, not escaped output: "ab" and the newline use up 3, though the
    // newline prints as two characters.
    EXPECT_EQ(Log::Escape("ab\ncd", 3), "ab\\n [2 more bytes cut]");
    // Byte 3 falls inside the second two-byte character, which is kept whole, so 4 of 6 bytes stay
    // and 2 are cut.
    EXPECT_EQ(Log::Escape("\xc3\xa9\xc3\xa9\xc3\xa9", 3), "\xc3\xa9\xc3\xa9 [2 more bytes cut]");
    EXPECT_EQ(Log::Escape("a\xe2\x80\xa8z", 2), "a\\u2028 [1 more bytes cut]");
    EXPECT_EQ(Log::Escape(""), "");
}

TEST(LogTest, FileRotatesKeepingThreeFiles) {
    test::TempDir dir;
    const auto file = dir / "flagball.log";
    Log::SetConsoleEnabled(false);
    Log::OpenFile(file);
    const std::string text(1000, 'x');
    // Each line takes 1008 bytes (7 of prefix, 1000 of text, a newline), about 4.03 million in
    // total. The count is tied to MaxFileBytes, because the current file must end up more than
    // half full.
    for (int i = 0; i < 4000; ++i) {
        Log::Info(text);
    }
    Log::OpenFile({});
    Log::SetConsoleEnabled(true);
    for (const char* name : {"flagball.log", "flagball.log.1", "flagball.log.2"}) {
        // file_size throws on a missing file, so existence is asserted first.
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_LE(std::filesystem::file_size(dir / name), Log::MaxFileBytes) << name;
        EXPECT_GT(std::filesystem::file_size(dir / name), Log::MaxFileBytes / 2) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "flagball.log.3"));
}

TEST(LogTest, ProgramsTheGameStartsDoNotInheritTheLogFile) {
    test::TempDir dir;
    const auto file = dir / "flagball.log";
    Log::SetConsoleEnabled(false);
    Log::OpenFile(file);
    Log::Info("open");
    // The child lists where its open descriptors lead.
    std::FILE* child = ::popen("for f in /proc/self/fd/*; do readlink \"$f\"; done", "r");
    ASSERT_NE(child, nullptr);
    std::string seen;
    char buffer[512];
    // A long path can arrive in several pieces of up to 511 characters; joining them lets the
    // search see it whole.
    while (std::fgets(buffer, sizeof buffer, child) != nullptr) {
        seen += buffer;
    }
    ::pclose(child);
    Log::OpenFile({});
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(seen.find(file.string()), std::string::npos) << seen;
}

} // namespace
} // namespace fb
