// Kills a process that keeps rewriting both store files at random moments, and checks that each file
// always reads back as one complete round.

#include <chrono>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/storage/Stores.hpp"
#include "support/KillChild.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

constexpr const char* WriterPath = FLAGBALL_BINARY_DIR "/tests/store_writer";

// The round a store holds; fails the test when its keys come from different rounds.
int CheckCompleteRound(const KeyValueStore& store) {
    const int i = store.GetInt("counter", 0);
    if (i == 0) {
        EXPECT_TRUE(store.Keys().empty()) << store.File();
        return 0;
    }
    EXPECT_EQ(store.GetIntList("list", {-1}), std::vector<int>(static_cast<std::size_t>(i % 50), i))
        << store.File();
    EXPECT_EQ(store.GetFloat("float", -1), static_cast<float>(i) / 4.0f) << store.File();
    EXPECT_EQ(store.GetDateTime("date", {}).ToIso(), (DateTime{2000, 1, 1}).AddSeconds(i).ToIso())
        << store.File();
    EXPECT_EQ(store.GetString("text", ""), "round-" + std::to_string(i)) << store.File();
    return i;
}

TEST(StoreCrashTest, KilledWriterLeavesOneCompleteRoundInEachFile) {
    test::TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMicros(0, 30000);

    int lastSettings = 0;
    int lastSave = 0;
    for (int run = 0; run < 40 && !HasFatalFailure(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_EQ(test::RunAndKill(WriterPath, dir.Path(), std::chrono::microseconds(lifeMicros(random))),
                  "");

        LogCapture log;
        Stores stores(dir.Path());
        // Atomic writes mean a kill never leaves a damaged file to recover from.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().second;
        const int settings = CheckCompleteRound(stores.SettingsStore());
        const int save = CheckCompleteRound(stores.Save());
        EXPECT_GE(settings, lastSettings);
        EXPECT_GE(save, lastSave);
        // The save is flushed first in every round, so the settings can lag behind but never lead.
        EXPECT_LE(settings, save);
        lastSettings = settings;
        lastSave = save;
    }
    EXPECT_GT(lastSave, 0) << "the writer never completed a flush";
}

} // namespace
} // namespace fb
