/*
 * Drives the static Settings and SaveStore facades against real files. A Stores object binds both
 * facades to the two files in its folder while it lives, and changed values stay in memory until
 * FlushAll, FlushDue or its destructor writes them. To see what is on disk, the tests open a
 * separate KeyValueStore on the same file, which knows nothing of the values held in memory. The
 * binding is shared by the whole process, so a test has to let go of its Stores before the next
 * one starts.
 */
#include "engine/storage/Stores.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

using test::TempDir;

TEST(StoresTest, FacadesWriteTheirOwnFilesInTheDataFolder) {
    TempDir dir;
    {
        Stores stores(dir.Path());
        Settings::SetInt("Money", 120);
        Settings::SetString("SdkKey", "abc");
        SaveStore::SaveInt("RANDOM_SEED", 412);
        SaveStore::SaveBool("TUTOR_FINISH", true);
        SaveStore::SaveFloat("ALL_TIME_SPEND", 12.75f);
        SaveStore::SaveDateTime("INSTALL_DATE", {2024, 3, 1, 9, 30, 0});
        SaveStore::SaveIntList("UnlockedPacks", {0, 3});
    } // the destructor flushes, as at quit

    // The first Stores is gone, so these two readers see just what its destructor wrote. Each key
    // must be in its own file and absent from the other.
    KeyValueStore settings(dir / Stores::SettingsFileName);
    EXPECT_EQ(settings.GetInt("Money", 0), 120);
    EXPECT_EQ(settings.GetString("SdkKey", ""), "abc");
    EXPECT_FALSE(settings.Has("RANDOM_SEED"));
    KeyValueStore save(dir / Stores::SaveFileName);
    EXPECT_EQ(save.GetInt("RANDOM_SEED", 0), 412);
    EXPECT_FALSE(save.Has("Money"));

    // A second Stores on the same folder stands for the next launch: every value read through the
    // facades from here on has made the trip through the file.
    Stores stores(dir.Path());
    EXPECT_TRUE(SaveStore::LoadBool("TUTOR_FINISH", false));
    // 12.75 has an exact binary form, so comparing floats for equality is sound as long as the
    // text form keeps all its digits.
    EXPECT_EQ(SaveStore::LoadFloat("ALL_TIME_SPEND", 0), 12.75f);
    EXPECT_EQ(SaveStore::LoadDateTime("INSTALL_DATE", {}).ToIso(), "2024-03-01T09:30:00");
    EXPECT_EQ(SaveStore::LoadIntList("UnlockedPacks", {}), (std::vector<int>{0, 3}));
    EXPECT_TRUE(SaveStore::KeyExists("UnlockedPacks"));
    EXPECT_TRUE(Settings::HasKey("Money"));
    EXPECT_FALSE(Settings::HasKey("RANDOM_SEED"));
}

// A folder squatting on a store's temp name makes every write of that store fail until it goes.
void BlockWrites(const TempDir& dir, const char* file, bool blocked) {
    const auto temp = dir / (std::string(file) + ".tmp");
    if (blocked) {
        std::filesystem::create_directory(temp);
    } else {
        // Removes the folder only while it is empty, which holds as long as nothing is put inside
        // it.
        std::filesystem::remove(temp);
    }
}

// CONVERT_SKIN marks that the hats were converted into the save. Were the mark stored while the
// hats were not, the next launch would believe in data that does not exist, so a failed save write
// must also hold back the settings, although nothing blocks their own file.
TEST(StoresTest, AMarkNeverReachesTheDiskBeforeTheDataItStandsFor) {
    TempDir dir;
    Stores stores(dir.Path());
    BlockWrites(dir, Stores::SaveFileName, true);
    SaveStore::SaveIntList("SavedBodyHatsArray", {0, 1});
    Settings::SetInt("CONVERT_SKIN", 1);
    EXPECT_FALSE(stores.FlushAll());
    EXPECT_FALSE(KeyValueStore(dir / Stores::SettingsFileName).Has("CONVERT_SKIN"));

    BlockWrites(dir, Stores::SaveFileName, false);
    // Both changes survived the failed flush in memory, so this one writes them without their
    // being set again.
    EXPECT_TRUE(stores.FlushAll());
    EXPECT_TRUE(KeyValueStore(dir / Stores::SettingsFileName).Has("CONVERT_SKIN"));
    EXPECT_EQ(KeyValueStore(dir / Stores::SaveFileName).GetIntList("SavedBodyHatsArray", {}),
              (std::vector<int>{0, 1}));
}

// Time is passed in as a number, so ten minutes of retries run without waiting. 36000 frames at 60
// a second are 600 seconds, and 10 to 40 attempts mean one every 15 to 60 seconds on average,
// where a retry on each frame would give thousands.
TEST(StoresTest, AFailingDiskIsRetriedWithBackOffAndReportedOnce) {
    TempDir dir;
    Stores stores(dir.Path());
    BlockWrites(dir, Stores::SaveFileName, true);
    BlockWrites(dir, Stores::SettingsFileName, true);
    LogCapture log;
    SaveStore::SaveInt("RANDOM_SEED", 4);
    Settings::SetInt("Money", 7);
    // Ten minutes of frames at 60 a second.
    double now = 0;
    for (int frame = 0; frame < 36000; ++frame, now += 1.0 / 60) {
        EXPECT_FALSE(stores.FlushDue(now));
    }
    // Read before the disk is unblocked, because the message about the recovery must quote exactly
    // this number.
    const int attempts = stores.Save().FailedWrites();
    EXPECT_GE(attempts, 10);
    EXPECT_LE(attempts, 40);
    // Both stores are blocked, yet the whole outage gives a single line, and it names the save.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Stores::SaveFileName));

    BlockWrites(dir, Stores::SaveFileName, false);
    BlockWrites(dir, Stores::SettingsFileName, false);
    bool saved = false;
    // The next attempt may still be waiting out its back-off, so the loop allows 31 seconds for
    // it. A longest wait above that would fail here.
    for (double end = now + 31; now < end && !saved; now += 1.0 / 60) {
        saved = stores.FlushDue(now);
    }
    EXPECT_TRUE(saved);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "again after " + std::to_string(attempts) + " failed attempts"));
    EXPECT_EQ(KeyValueStore(dir / Stores::SettingsFileName).GetInt("Money", 0), 7);
}

TEST(StoresTest, InnerStoresShadowTheOuterUntilDestroyed) {
    TempDir outerDir;
    TempDir innerDir;
    Stores outer(outerDir.Path());
    Settings::SetInt("Level", 1);
    {
        Stores inner(innerDir.Path());
        // The default of -1 shows that the key is missing in the inner store. A lookup that fell
        // through to the outer one would give 1.
        EXPECT_EQ(Settings::GetInt("Level", -1), -1);
        Settings::SetInt("Level", 2);
    }
    EXPECT_EQ(Settings::GetInt("Level", -1), 1);
    // The inner store wrote its value to its own folder as it was destroyed, while the outer one
    // kept 1.
    EXPECT_EQ(KeyValueStore(innerDir / Stores::SettingsFileName).GetInt("Level", -1), 2);
}

// Destroys the two in the opposite order to normal nesting. The outer destructor must not clear or
// rebind the facades when a newer Stores holds them, or the SetInt below would miss the inner
// store.
TEST(StoresTest, DestroyingAnOuterStoresFirstKeepsTheInnerBound) {
    TempDir a;
    TempDir b;
    auto outer = std::make_unique<Stores>(a.Path());
    Stores inner(b.Path());
    outer.reset();
    Settings::SetInt("Level", 5);
    EXPECT_EQ(inner.SettingsStore().GetInt("Level", 0), 5);
}

// Calls the facades with nothing bound. Writes are dropped, so the 5 never comes back and the read
// gives its default of 7. Six calls in a row still log one line.
TEST(StoresTest, WithoutStoresTheFacadesLogOnceAndGiveDefaults) {
    LogCapture log;
    Settings::SetInt("Money", 5);
    EXPECT_EQ(Settings::GetInt("Money", 7), 7);
    EXPECT_EQ(Settings::GetString("SdkKey", "none"), "none");
    EXPECT_FALSE(Settings::HasKey("Money"));
    EXPECT_EQ(SaveStore::LoadIntList("UnlockedPacks", {4}), std::vector<int>{4});
    SaveStore::DeleteFile();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No stores"));

    // Each stretch without stores is reported again.
    {
        // Binding a Stores and destroying it ends the first stretch and begins a second one, which
        // rearms the message.
        TempDir dir;
        Stores stores(dir.Path());
    }
    log.Clear();
    SaveStore::LoadInt("RANDOM_SEED", 0);
    EXPECT_EQ(log.Count("No stores"), 1);
}

TEST(StoresTest, DeleteFileEmptiesTheSaveButNotTheSettings) {
    TempDir dir;
    {
        Stores stores(dir.Path());
        SaveStore::SaveInt("RANDOM_SEED", 1);
        Settings::SetInt("Money", 3);
        stores.FlushAll();
        // A second flush with a different value leaves an earlier version behind, so the .bak
        // check below has something to catch.
        SaveStore::SaveInt("RANDOM_SEED", 2);
        stores.FlushAll();
        SaveStore::DeleteFile();
        // The key is gone from memory at once, before any flush.
        EXPECT_FALSE(SaveStore::KeyExists("RANDOM_SEED"));
    }
    EXPECT_TRUE(KeyValueStore(dir / Stores::SaveFileName).Keys().empty());
    // A backup that kept its keys could bring the deleted save back at a later load.
    EXPECT_TRUE(KeyValueStore(dir / (std::string(Stores::SaveFileName) + ".bak")).Keys().empty());
    Stores stores(dir.Path());
    EXPECT_FALSE(SaveStore::KeyExists("RANDOM_SEED"));
    EXPECT_EQ(Settings::GetInt("Money", 0), 3);
}

TEST(StoresTest, DeleteAllIsWrittenAtTheNextFlush) {
    TempDir dir;
    {
        Stores stores(dir.Path());
        Settings::SetInt("Money", 3);
        Settings::SetString("GDRP", "yes");
        stores.FlushAll();
        Settings::DeleteAll();
        EXPECT_FALSE(Settings::HasKey("Money"));
        // Deleting counts as a change. Without the dirty state the flush would have nothing to do
        // and the old keys would return at the next load.
        EXPECT_TRUE(stores.SettingsStore().Dirty());
        stores.FlushAll();
    }
    EXPECT_TRUE(KeyValueStore(dir / Stores::SettingsFileName).Keys().empty());
}

TEST(StoresTest, DeleteKeyRemovesOnlyThatKey) {
    TempDir dir;
    Stores stores(dir.Path());
    Settings::SetInt("Music", 1);
    Settings::SetInt("Vibro", 1);
    Settings::DeleteKey("Music");
    EXPECT_FALSE(Settings::HasKey("Music"));
    EXPECT_TRUE(Settings::HasKey("Vibro"));
}

} // namespace
} // namespace fb
