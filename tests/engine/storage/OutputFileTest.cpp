/*
 * Checks how an output reaches the disk, in one call through WriteOutputFile and in steps through
 * Open, Append and Commit. New content is gathered beside the target under a .tmp name and takes
 * the target's place only at the end, so a refused or abandoned write must leave the target alone
 * and no temp file behind. Each test works in its own TempDir, so whatever it finds there comes
 * from its own steps.
 */
#include "engine/storage/OutputFile.hpp"

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.hpp"

namespace fb {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Counts direct children only, links and folders included, so a leftover temp file shows up
// whatever its name is.
int EntriesIn(const std::filesystem::path& dir) {
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++entries;
    }
    return entries;
}

TEST(OutputFileTest, AnOutputReplacesOnlyARegularFileOrNothing) {
    struct Case {
        const char* name;
        // Makes what sits at the output's name before the write.
        std::function<void(const TempDir& dir, const std::filesystem::path& out)> plant;
        bool written;
        // A part of the expected error text. The empty string is found in any text, so for the
        // written cases this check passes by itself.
        const char* reason;
    };
    const Case cases[] = {
        {"nothing", [](const auto&, const auto&) {}, true, ""},
        {"a regular file", [](const auto&, const auto& out) { WriteBytes(out, "old"); }, true, ""},
        {"a link to a file",
         [](const auto& dir, const auto& out) { std::filesystem::create_symlink(dir / "victim", out); },
         false, "is a link"},
        {"a dangling link",
         [](const auto& dir, const auto& out) { std::filesystem::create_symlink(dir / "nowhere", out); },
         false, "is a link"},
        {"a folder", [](const auto&, const auto& out) { std::filesystem::create_directory(out); }, false,
         "not a regular file"},
        {"a pipe", [](const auto&, const auto& out) { ASSERT_EQ(::mkfifo(out.c_str(), 0644), 0); }, false,
         "not a regular file"},
        {"a link at the temp name",
         [](const auto& dir, const auto& out) {
             // The write has to replace this link and not follow it: following it would put "new"
             // into the victim, which is compared below.
             std::filesystem::create_symlink(dir / "victim", std::filesystem::path(out.string() + ".tmp"));
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir / "victim", "untouched");
        const auto out = dir / "out.txt";
        c.plant(dir, out);
        // The counter is static and carries over from earlier cases, so only its growth is
        // compared: 0 for a written case, 1 for a refused one.
        const int failedBefore = OutputFile::FailedOutputs();
        std::string error;
        EXPECT_EQ(WriteOutputFile(out, "new", &error), c.written) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(dir / "victim"), "untouched");
        EXPECT_EQ(OutputFile::FailedOutputs(), failedBefore + (c.written ? 0 : 1));
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt.tmp"));
        if (c.written) {
            EXPECT_EQ(ReadBytes(out), "new");
            EXPECT_FALSE(std::filesystem::is_symlink(out));
        } else {
            // symlink_status looks at the link itself. Following it would report the link to the
            // victim as a regular file and fail a case that behaved correctly.
            EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(out)));
        }
    }
}

TEST(OutputFileTest, AMissingFolderIsReportedNotCreated) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteOutputFile(dir / "no" / "such" / "out.txt", "new", &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    // Looks at the topmost missing folder, so a write that created even part of the path is
    // caught.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(OutputFileTest, AppendedBytesReplaceTheTargetOnlyAtCommit) {
    TempDir dir;
    const auto out = dir / "stats.csv";
    WriteBytes(out, "old");
    std::string error;
    {
        OutputFile file;
        ASSERT_TRUE(file.Open(out, OutputFile::Kind::Output, &error)) << error;
        ASSERT_TRUE(file.Append("a,", &error));
        ASSERT_TRUE(file.Append("b\n", &error));
        // Both appends have succeeded by now, yet a reader of the target still sees the old
        // content.
        EXPECT_EQ(ReadBytes(out), "old");
        ASSERT_TRUE(file.Commit(&error)) << error;
    }
    EXPECT_EQ(ReadBytes(out), "a,b\n");
    {
        // Leaving this scope without Commit runs the destructor with "half" pending, which must
        // drop it.
        OutputFile abandoned;
        ASSERT_TRUE(abandoned.Open(out, OutputFile::Kind::Output, &error));
        ASSERT_TRUE(abandoned.Append("half", &error));
    }
    // A file never committed leaves the target as it was and no temp behind.
    EXPECT_EQ(ReadBytes(out), "a,b\n");
    // The one entry is stats.csv itself.
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
}

} // namespace
} // namespace fb
