#include "engine/core/Log.hpp"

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
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "two"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "two"));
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
    Log::OpenFile(file);
    Log::Error("second");
    Log::OpenFile({});
    Log::Warning("not in the file");
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(test::ReadBytes(file), "[info] first\n[error] second\n");
}

} // namespace
} // namespace fb
