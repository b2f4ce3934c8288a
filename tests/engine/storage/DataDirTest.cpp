/*
 * Exercises the choice of the data folder, the atomic file write and the folder lock against the
 * real file system. The write and lock tests work in a TempDir, so planted obstacles such as
 * folders, links and pipes don't reach a later test. Environment variables and the DataDir setting
 * are shared by the process, so the tests that change them put the old value back before they end.
 */
#include "engine/storage/DataDir.hpp"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.hpp"

namespace fb {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before Apply runs, because the pointer from getenv may
    // go stale once the environment changes.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        Apply(value);
    }
    // A variable that was unset before is unset again: _old is then nullopt, which Apply turns
    // into unsetenv.
    ~ScopedEnv() { Apply(_old); }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(_name, value->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // Just the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* _name;
    std::optional<std::string> _old;
};

// An XDG_DATA_HOME that is set but empty counts as unset, so both cases fall back to the folder
// under HOME.
TEST(DataDirTest, DefaultFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/flagball"},
        {"", "/home/player/.local/share/flagball"},
        {std::nullopt, "/home/player/.local/share/flagball"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataDir::Default(), std::filesystem::path(c.expected));
    }
}

TEST(DataDirTest, SetCreatesTheFolder) {
    TempDir dir;
    const auto old = DataDir::Get();
    DataDir::Set(dir / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_EQ(DataDir::Get(), dir / "a" / "b");
    DataDir::Set(old);
}

TEST(WriteFileAtomicTest, ReplacesTheFileAndLeavesNoTemp) {
    TempDir dir;
    const auto file = dir / "sub" / "report.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    // The length is given because a plain C string would end at the NUL: 3 + 1 + 5 = 9 bytes.
    ASSERT_TRUE(WriteFileAtomic(file, std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadBytes(file), std::string("new\0bytes", 9));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "sub")) {
        ++entries;
    }
    // One entry means the temp file is gone, the report itself being the one left.
    EXPECT_EQ(entries, 1);
}

TEST(WriteFileAtomicTest, FailureLeavesTheOldFileAndSaysWhy) {
    TempDir dir;
    const auto file = dir / "report.json";
    WriteBytes(file, "old");
    // A folder squatting on the temp name makes the write fail before anything is replaced.
    std::filesystem::create_directory(dir / "report.json.tmp");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(file, "new", &error));
    EXPECT_NE(error.find("report.json.tmp"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file), "old");
}

TEST(DataDirLockTest, OneHolderAtATime) {
    TempDir dir;
    std::string error;
    // Declared outside the block so that it outlives first and can try again after a refusal.
    auto second = std::make_unique<DataDirLock>();
    {
        DataDirLock first;
        ASSERT_EQ(first.Acquire(dir.Path(), &error), DataDirLock::Result::Locked) << error;
        EXPECT_EQ(second->Acquire(dir.Path(), &error), DataDirLock::Result::InUse);
        EXPECT_NE(error.find(DataDirLock::FileName), std::string::npos) << error;
    }
    // The destructor of first has released the lock, and the failed attempt left second usable.
    EXPECT_EQ(second->Acquire(dir.Path(), &error), DataDirLock::Result::Locked) << error;
    // A folder that isn't there is reported as Unavailable, not as in use by another holder.
    EXPECT_EQ(DataDirLock().Acquire(dir / "missing" / "deeper", &error), DataDirLock::Result::Unavailable);
}

TEST(DataDirLockTest, ANameTakenByAnythingButAFileIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& lock, const TempDir& dir)> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); },
         "not a regular file"},
        {"link to a file",
         [](const auto& lock, const auto& dir) {
             // The target is a real regular file, so the refusal must come from the link itself.
             WriteBytes(dir / "elsewhere", "");
             std::filesystem::create_symlink(dir / "elsewhere", lock);
         },
         "is a link"},
        {"dangling link",
         [](const auto& lock, const auto& dir) { std::filesystem::create_symlink(dir / "no", lock); },
         "is a link"},
        {"pipe", [](const auto& lock, const auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.plant(dir / DataDirLock::FileName, dir);
        // Every game started on such a folder is turned away, not only the second.
        for (int game = 0; game < 2; ++game) {
            std::string error;
            DataDirLock lock;
            EXPECT_EQ(lock.Acquire(dir.Path(), &error), DataDirLock::Result::Refused);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(WriteFileAtomicTest, ALinkPlantedAtTheTempNameIsNotFollowed) {
    TempDir dir;
    const auto file = dir / "settings.json";
    const auto victim = dir / "elsewhere.txt";
    WriteBytes(victim, "untouched");
    std::filesystem::create_symlink(victim, dir / "settings.json.tmp");
    ASSERT_TRUE(WriteFileAtomic(file, "new"));
    EXPECT_EQ(ReadBytes(victim), "untouched");
    EXPECT_EQ(ReadBytes(file), "new");
    // Had the planted link been renamed into place, the content would read back the same, but the
    // settings file would now be a link.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
}

} // namespace
} // namespace fb
