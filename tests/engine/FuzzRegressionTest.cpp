// Every input kept in fuzz/regressions/<target>/ goes through the same checks as in the fuzzer, so a
// crash once found stays fixed.

#include <gtest/gtest.h>

#include "StoreFuzzing.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

TEST(FuzzRegressionTest, KeptInputsLoadWithoutBreakingAnyPromise) {
    const std::filesystem::path root = FLAGBALL_FUZZ_REGRESSIONS;
    // A moved or missing folder must not turn the replay into a pass that checked nothing.
    for (const char* target : {"fuzz_save_store", "fuzz_settings_store"}) {
        ASSERT_TRUE(std::filesystem::is_directory(root / target))
            << "no regressions folder at " << root / target;
    }
    Log::SetConsoleEnabled(false);
    LogCapture quiet;
    test::TempDir dir;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = test::ReadBytes(entry.path());
        for (const char* name : {Stores::SettingsFileName, Stores::SaveFileName}) {
            fuzz::ExerciseStoreFile(dir / "store", name, bytes);
        }
    }
    Log::SetConsoleEnabled(true);
}

// The replay is only worth something if a broken promise fails it.
TEST(FuzzRegressionTest, ExerciseAbortsWhenAPromiseBreaks) {
    EXPECT_DEATH(fuzz::Require(false, "broken on purpose"), "broken on purpose");
}

} // namespace
} // namespace fb
