/*
 * Drives the key-value store through its life on disk: set values, flush, then open a second store
 * on the same path and compare what it loads. Opening a store reads its file, moves a damaged one
 * aside under a numbered name and falls back to the ".bak" copy of the previous flush. Flushing
 * writes when the store is dirty, and a failed flush leaves it dirty for a later try. Log captures
 * are made before the step they watch, since the wording and number of messages are part of what
 * is checked.
 */
#include "engine/storage/KeyValueStore.hpp"

#include <bit>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "support/TempDir.hpp"

namespace fb {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using Kind = KeyValueStore::Kind;

// Appends to the whole name without a separator, so "store.json" and ".bak" give "store.json.bak";
// the / operator would make a path inside the file instead.
std::filesystem::path Beside(const std::filesystem::path& file, std::string_view suffix) {
    auto out = file;
    out += suffix;
    return out;
}

// The writing store is gone before the reading one opens, so the values can come from nowhere but
// the file.
TEST(KeyValueStoreTest, EveryKindSurvivesAReloadFromDisk) {
    TempDir dir;
    const auto file = dir / "store.json";
    // Values that a careless text form would lose: 0.1f and a third have no exact binary form, the
    // smallest denormal is easily rounded to zero, and JSON has no number for the infinities or
    // NaN. 16777217 is 2^24 + 1, which a float rounds to 16777216.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       16777217.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // The last string holds a NUL and needs its length, 3 + 1 + 6 = 10, or it would end after
    // "nul".
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "quote \" backslash \\ slash /",
                                              "line\nbreak\ttab",
                                              "Zoë 🚩",
                                              std::string("nul\0inside", 10)};
    // A leap day in the last second before midnight, the Unix epoch, and the last day of the last
    // four-digit year.
    const std::vector<DateTime> dates = {
        {2024, 2, 29, 23, 59, 59}, {1970, 1, 1, 0, 0, 0}, {9999, 12, 31, 1, 2, 3}};
    const std::vector<int> list = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    {
        KeyValueStore store(file);
        store.SetInt("int.max", std::numeric_limits<int>::max());
        store.SetInt("int.min", std::numeric_limits<int>::min());
        store.SetBool("bool.true", true);
        store.SetBool("bool.false", false);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store.SetFloat("float." + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < strings.size(); ++i) {
            store.SetString("string." + std::to_string(i), strings[i]);
        }
        for (std::size_t i = 0; i < dates.size(); ++i) {
            store.SetDateTime("date." + std::to_string(i), dates[i]);
        }
        store.SetIntList("list", list);
        store.SetIntList("list.empty", {});
        store.SetInt("key with \"quotes\" and ünïcode", 7);
        ASSERT_TRUE(store.Flush());
    }
    LogCapture log;
    KeyValueStore store(file);
    // Loading a sound file logs nothing.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.GetInt("int.max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("int.min", 0), std::numeric_limits<int>::min());
    EXPECT_TRUE(store.GetBool("bool.true", false));
    // Both bool reads pass the opposite of the stored value as default, so a lost key can't look
    // like a success.
    EXPECT_FALSE(store.GetBool("bool.false", true));
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float back = store.GetFloat("float." + std::to_string(i), 42.0f);
        // The bits are compared because NaN is unequal to itself and -0 equals +0: a plain
        // comparison would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store.GetString("string." + std::to_string(i), "?"), strings[i]);
    }
    for (std::size_t i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(store.GetDateTime("date." + std::to_string(i), {}).ToIso(), dates[i].ToIso());
    }
    EXPECT_EQ(store.GetIntList("list", {}), list);
    // The default {9} tells a stored empty list from a missing key.
    EXPECT_EQ(store.GetIntList("list.empty", {9}), std::vector<int>{});
    EXPECT_EQ(store.KindOf("list.empty"), Kind::IntList);
    EXPECT_EQ(store.GetInt("key with \"quotes\" and ünïcode", 0), 7);
    // Neither loading nor reading marks the store as changed.
    EXPECT_FALSE(store.Dirty());
}

// The keys are set out of order on purpose, so the sorted file shows that insertion order has no
// effect. Sorted lines and the short form 0.1, rather than the float's full decimal expansion,
// keep the text stable for the same content.
TEST(KeyValueStoreTest, FileIsSortedOneTaggedKeyPerLine) {
    TempDir dir;
    KeyValueStore store(dir / "SaveFile.es3");
    store.SetIntList("UnlockedPacks", {0, 2});
    store.SetInt("RANDOM_SEED", 412);
    store.SetDateTime("INSTALL_DATE", {2024, 3, 1, 9, 30, 0});
    store.SetFloat("ALL_TIME_SPEND", 0.1f);
    store.SetBool("TUTOR_FINISH", true);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(store.File()), "{\n"
                                       "    \"ALL_TIME_SPEND\": {\"type\": \"float\", \"value\": 0.1},\n"
                                       "    \"INSTALL_DATE\": {\"type\": \"datetime\", \"value\": "
                                       "\"2024-03-01T09:30:00\"},\n"
                                       "    \"RANDOM_SEED\": {\"type\": \"int\", \"value\": 412},\n"
                                       "    \"TUTOR_FINISH\": {\"type\": \"bool\", \"value\": true},\n"
                                       "    \"UnlockedPacks\": {\"type\": \"int_list\", \"value\": [0, 2]}\n"
                                       "}\n");
}

// A missing key is normal, for instance on a first start, so it gives no warning, unlike a key of
// another kind in the next test.
TEST(KeyValueStoreTest, MissingKeyGivesTheDefaultSilently) {
    TempDir dir;
    LogCapture log;
    KeyValueStore store(dir / "store.json");
    EXPECT_EQ(store.GetInt("nope", 5), 5);
    EXPECT_EQ(store.GetFloat("nope", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("nope", "dflt"), "dflt");
    EXPECT_EQ(store.GetIntList("nope", {1, 2}), (std::vector<int>{1, 2}));
    // The time fields are left out and come back as midnight.
    EXPECT_EQ(store.GetDateTime("nope", {2020, 5, 6}).ToIso(), "2020-05-06T00:00:00");
    EXPECT_FALSE(store.Has("nope"));
    EXPECT_EQ(store.KindOf("nope"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

// The digit in each key is the numeric value of its Kind, so the setters below must stay in the
// enum's order: k0 is Int, k1 Bool, up to k5 for IntList. The loops then try the 6 * 5 = 30
// mismatched pairs.
TEST(KeyValueStoreTest, ReadingAnotherKindGivesTheDefaultAndWarnsWithTheKey) {
    TempDir dir;
    KeyValueStore store(dir / "store.json");
    store.SetInt("k0", 1);
    store.SetBool("k1", true);
    store.SetFloat("k2", 1.5f);
    store.SetString("k3", "text");
    store.SetDateTime("k4", {2021, 1, 2});
    store.SetIntList("k5", {3});
    const DateTime defDate{1999, 9, 9};
    for (int stored = 0; stored < 6; ++stored) {
        const std::string key = "k" + std::to_string(stored);
        for (int asked = 0; asked < 6; ++asked) {
            if (asked == stored) {
                continue;
            }
            SCOPED_TRACE(key + " read as kind " + std::to_string(asked));
            // A fresh capture per pair, so a warning from an earlier pair can't satisfy the check.
            LogCapture log;
            switch (static_cast<Kind>(asked)) {
            case Kind::Int:
                EXPECT_EQ(store.GetInt(key, -7), -7);
                break;
            case Kind::Bool:
                // Asked with both defaults, since a value converted from the stored one would
                // match one of them by chance.
                EXPECT_FALSE(store.GetBool(key, false));
                EXPECT_TRUE(store.GetBool(key, true));
                break;
            case Kind::Float:
                EXPECT_EQ(store.GetFloat(key, -7.5f), -7.5f);
                break;
            case Kind::String:
                EXPECT_EQ(store.GetString(key, "dflt"), "dflt");
                break;
            case Kind::DateTime:
                EXPECT_EQ(store.GetDateTime(key, defDate), defDate);
                break;
            case Kind::IntList:
                EXPECT_EQ(store.GetIntList(key, {8, 8}), (std::vector<int>{8, 8}));
                break;
            }
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + key + "\""))
                << (log.Lines().empty() ? "" : log.Lines()[0].second);
            // The mismatched read has not converted or dropped the stored entry.
            EXPECT_EQ(store.KindOf(key), static_cast<Kind>(stored));
        }
    }
}

// A store whose file holds {"X": 2} and whose last good copy holds {"X": 1}, made by real flushes.
void WriteTwoGenerations(const std::filesystem::path& file) {
    // The first flush creates the file with 1; the second keeps that as the ".bak" copy and writes
    // 2. The distinct numbers let a test tell which file a value was loaded from. A failing ASSERT
    // here leaves this helper, not the test that called it.
    KeyValueStore store(file);
    store.SetInt("X", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("X", 2);
    ASSERT_TRUE(store.Flush());
}

// Used for whole files and for single entries alike. The bytes are a std::string so they can hold
// NULs, and the reason is a fragment expected in the warning.
struct DamageCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

std::vector<DamageCase> DamageCases() {
    // Valid JSON padded with spaces to MaxFileBytes + 2 bytes, so size is the one ground for
    // rejecting it.
    std::string oversize = "{}";
    oversize.append(KeyValueStore::MaxFileBytes, ' ');
    // The value alone has exactly MaxNesting brackets, but it sits inside the root object and the
    // entry object, which makes MaxNesting + 2 levels. Depth counted from the value alone would
    // let it through.
    std::string deepList = "{\"a\": {\"type\": \"int_list\", \"value\": ";
    deepList +=
        std::string(KeyValueStore::MaxNesting, '[') + "1" + std::string(KeyValueStore::MaxNesting, ']');
    deepList += "}}";
    // These reject the file as a whole. The garbage case is 11 bytes with a NUL inside, hence its
    // explicit length, and arrayRoot is sound JSON whose top level is not an object.
    return {
        {"truncated", R"({"X": {"type": "int", "val)", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe", 11), "not valid JSON"},
        {"deep", std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
        {"deepInsideAValue", deepList, "nested deeper"},
        {"oversize", oversize, "larger than"},
        {"arrayRoot", "[1, 2]", "top level"},
    };
}

// Entries that are damaged on their own; the rest of the file around them is sound.
std::vector<DamageCase> EntryDamageCases() {
    // The bytes here are the JSON put in place of one entry. Several sit just past a limit:
    // 2147483648 is the largest int plus one, 1e39 is above the largest float of about 3.4e38, and
    // 2023 has no 29 February.
    return {
        {"bareValue", "5", "not a"},
        {"extraMember", R"({"type": "int", "value": 1, "note": 0})", "not a"},
        {"unknownType", R"({"type": "long", "value": 1})", "unknown type"},
        {"intAsText", R"({"type": "int", "value": "1"})", "valid int"},
        {"intOverflow", R"({"type": "int", "value": 2147483648})", "valid int"},
        {"intFraction", R"({"type": "int", "value": 1.5})", "valid int"},
        {"floatBeyondRange", R"({"type": "float", "value": 1e39})", "valid float"},
        {"floatWord", R"({"type": "float", "value": "nan"})", "valid float"},
        {"impossibleDate", R"({"type": "datetime", "value": "2023-02-29T00:00:00"})", "valid datetime"},
        {"listOfText", R"({"type": "int_list", "value": [1, "2"]})", "valid int_list"},
        {"boolAsNumber", R"({"type": "bool", "value": 1})", "valid bool"},
    };
}

TEST(KeyValueStoreTest, DamagedFileIsMovedAsideAndTheLastGoodCopyIsUsed) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "store.json";
        WriteTwoGenerations(file);
        // The ".bak" copy still holds 1, so reading 1 below proves recovery; 2 would mean the old
        // main file, 0 an empty store.
        WriteBytes(file, c.bytes);

        LogCapture log;
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("X", 0), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason))
            << (log.Lines().empty() ? "" : log.Lines()[0].second);
        // The damaged bytes are kept unchanged under the new name, so nothing is lost to the
        // recovery.
        EXPECT_EQ(ReadBytes(Beside(file, ".damaged-1")), c.bytes);

        // The recovered content goes back under the real name.
        ASSERT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Flush());
        LogCapture reloadLog;
        EXPECT_EQ(KeyValueStore(file).GetInt("X", 0), 1);
        // A silent reload shows that the flushed file is sound and needs no second recovery.
        EXPECT_TRUE(reloadLog.Lines().empty());
    }
}

TEST(KeyValueStoreTest, OneDamagedEntryCostsThatEntryAlone) {
    for (const DamageCase& c : EntryDamageCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "store.json";
        WriteTwoGenerations(file);
        // The damaged entry stands between two good ones, so loading has to carry on past it to
        // reach Z.
        const std::string bytes =
            "{\"A\": {\"type\": \"int\", \"value\": 7},\n\"X\": " + std::string(c.bytes) +
            ",\n\"Z\": {\"type\": \"string\", \"value\": \"kept\"}}";
        WriteBytes(file, bytes);

        LogCapture log;
        KeyValueStore store(file);
        // X is absent although the ".bak" copy has a good value for it: a damaged entry is
        // dropped, not filled in from the older generation.
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"A", "Z"}));
        EXPECT_EQ(store.GetInt("A", 0), 7);
        EXPECT_EQ(store.GetString("Z", ""), "kept");
        // One warning covers the dropped key; the copy is not consulted and says nothing.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped key \"X\""));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason)) << log.Lines()[0].second;
        // The file is kept as it was, including the entry that the next flush leaves out.
        EXPECT_EQ(ReadBytes(Beside(file, ".damaged-1")), bytes);

        ASSERT_TRUE(store.Flush());
        LogCapture reloadLog;
        EXPECT_EQ(KeyValueStore(file).Keys(), (std::vector<std::string>{"A", "Z"}));
        EXPECT_TRUE(reloadLog.Lines().empty());
    }
}

TEST(KeyValueStoreTest, MissingFileIsRecoveredFromItsLastGoodCopy) {
    TempDir dir;
    const auto file = dir / "store.json";
    WriteTwoGenerations(file);
    std::filesystem::remove(file);

    LogCapture log;
    KeyValueStore store(file);
    // 1 is the older generation; the 2 written last went with the removed file.
    EXPECT_EQ(store.GetInt("X", 0), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + " is missing"));
    // The next write keeps the copy and puts the content back under the real name.
    store.SetInt("Y", 5);
    ASSERT_TRUE(store.Flush());
    KeyValueStore reloaded(file);
    EXPECT_EQ(reloaded.GetInt("X", 0), 1);
    EXPECT_EQ(reloaded.GetInt("Y", 0), 5);
    // The copy has the same format as the main file, so a store can be opened on it directly.
    EXPECT_EQ(KeyValueStore(Beside(file, ".bak")).GetInt("X", 0), 1);
}

TEST(KeyValueStoreTest, ContentTooLargeToLoadIsNeverWritten) {
    TempDir dir;
    const auto file = dir / "store.json";
    KeyValueStore store(file);
    store.SetInt("X", 1);
    ASSERT_TRUE(store.Flush());
    const std::string before = ReadBytes(file);
    // About 11 bytes per item: well over the cap.
    store.SetIntList("big", std::vector<int>(KeyValueStore::MaxFileBytes / 10, 1234567890));

    LogCapture log;
    // The list has MaxFileBytes / 10 items at about 11 bytes, so it comes to roughly 1.1 times the
    // cap. The flush must fail before touching the disk, because a file of that size would be
    // rejected at the next load.
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    // Two failures in a row give one line, so a caller that flushes often doesn't flood the log.
    EXPECT_EQ(log.Count("more than the"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(ReadBytes(file), before);

    // Dropping the large entry is enough to recover: the store still holds X, and the success
    // message reports how many attempts had failed.
    store.Erase("big");
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "again after 2 failed attempts"));
    EXPECT_EQ(KeyValueStore(file).GetInt("X", 0), 1);
}

TEST(KeyValueStoreTest, DamagedFileWithoutSoundCopyStartsEmpty) {
    const std::string damaged = R"({"X": {"type": "int", "value": )";
    // The second round adds a copy that parses but has an array at the top level, so it is moved
    // aside just like the main file.
    for (const bool copyDamagedToo : {false, true}) {
        SCOPED_TRACE(copyDamagedToo ? "copy damaged" : "no copy");
        TempDir dir;
        const auto file = dir / "store.json";
        WriteBytes(file, damaged);
        if (copyDamagedToo) {
            WriteBytes(Beside(file, ".bak"), "[]");
        }
        LogCapture log;
        KeyValueStore store(file);
        EXPECT_TRUE(store.Keys().empty());
        // Starting empty is not a change to save, so the store stays clean and no file appears
        // under the real name until something is set.
        EXPECT_FALSE(store.Dirty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "starting empty"));
        EXPECT_EQ(ReadBytes(Beside(file, ".damaged-1")), damaged);
        if (copyDamagedToo) {
            EXPECT_EQ(ReadBytes(Beside(file, ".bak.damaged-1")), "[]");
        }
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(KeyValueStoreTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
    TempDir dir;
    const auto file = dir / "store.json";
    WriteBytes(Beside(file, ".damaged-1"), "first");
    WriteBytes(Beside(file, ".damaged-2"), "second");
    WriteBytes(file, "third");
    // "third" is not JSON, so opening the store is enough to move it aside. Numbers 1 and 2 are
    // taken, which leaves 3 as the first free one.
    KeyValueStore store(file);
    EXPECT_EQ(ReadBytes(Beside(file, ".damaged-1")), "first");
    EXPECT_EQ(ReadBytes(Beside(file, ".damaged-2")), "second");
    EXPECT_EQ(ReadBytes(Beside(file, ".damaged-3")), "third");
}

TEST(KeyValueStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    TempDir dir;
    const auto file = dir / "store.json";
    KeyValueStore store(file);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(file)) << "an untouched empty store writes nothing";

    store.SetInt("X", 3);
    ASSERT_TRUE(store.Flush());
    // The file is removed so that its return, or absence, shows whether the next flush wrote
    // anything.
    std::filesystem::remove(file);
    store.SetInt("X", 3);
    // Y is new, so this makes the store dirty, although setting X to the value it already has does
    // not.
    store.SetFloat("Y", -0.0f);
    store.SetFloat("Y", -0.0f);
    ASSERT_TRUE(store.Flush());
    std::filesystem::remove(file);
    // Setting the same -0 again and erasing an absent key are both no change, so the flush below
    // succeeds without writing.
    store.SetFloat("Y", -0.0f);
    store.Erase("absent");
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(file));

    // +0 and -0 compare equal but are different values to keep.
    store.SetFloat("Y", 0.0f);
    EXPECT_TRUE(store.Dirty());
}

TEST(KeyValueStoreTest, FailedFlushLogsAndRetriesLater) {
    TempDir dir;
    const auto blocker = dir / "data";
    // A regular file stands where the parent folder is needed, so creating the folder fails
    // whatever permissions the test runs with.
    WriteBytes(blocker, "a file where the folder should be");
    const auto file = blocker / "store.json";
    KeyValueStore store(file);
    store.SetInt("X", 9);

    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    // One line for the stretch of failures, one when it ends.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
    // The failed value is still pending, which lets a later flush retry without it being set
    // again.
    EXPECT_TRUE(store.Dirty());

    std::filesystem::remove(blocker);
    // With the blocker gone, the flush makes the "data" folder itself and then writes the file.
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "again after 2 failed attempts"));
    EXPECT_EQ(KeyValueStore(file).GetInt("X", 0), 9);
}

TEST(KeyValueStoreTest, DeleteFileReplacesFileAndCopyOnlyOnceTheNewContentIsWritten) {
    // Which temp names a folder squats on: the whole disk failing, or only the main file's write.
    const std::vector<std::vector<const char*>> blockedCases = {{".tmp", ".bak.tmp"}, {".tmp"}};
    for (const auto& blocked : blockedCases) {
        SCOPED_TRACE(blocked.size());
        TempDir dir;
        const auto file = dir / "store.json";
        WriteTwoGenerations(file);
        KeyValueStore store(file);
        // This empties the store in memory; the files on disk stay until a flush succeeds, as the
        // checks below show.
        store.DeleteFile();
        EXPECT_FALSE(store.Has("X"));
        store.SetInt("Kept", 5);
        for (const char* suffix : blocked) {
            // A folder at the temp name makes the write to it fail. With ".tmp" alone blocked, the
            // copy's temp name is still free, so a failure halfway through the replacement is
            // covered too.
            std::filesystem::create_directory(Beside(file, suffix));
        }
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Lines().size(), 1u);
        // Nothing was removed: a start now finds the old content whole.
        EXPECT_EQ(KeyValueStore(file).GetInt("X", 0), 2);
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "missing"));

        for (const char* suffix : blocked) {
            std::filesystem::remove(Beside(file, suffix));
        }
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(KeyValueStore(file).Keys(), std::vector<std::string>{"Kept"});
        // The old content does not come back from the copy either.
        std::filesystem::remove(file);
        // With the main file gone this loads the copy, which must have been replaced as well, or
        // the deleted X would return.
        EXPECT_EQ(KeyValueStore(file).Keys(), std::vector<std::string>{"Kept"});
    }
}

TEST(KeyValueStoreTest, InvalidDateIsRefusedSoTheFileStaysLoadable) {
    TempDir dir;
    const auto file = dir / "store.json";
    KeyValueStore store(file);
    LogCapture log;
    // 2023 is not a leap year. Such a date would be dropped as damaged at the next load, so the
    // setter turns it down at once and logs an error naming the key.
    store.SetDateTime("D", DateTime{2023, 2, 29});
    EXPECT_FALSE(store.Has("D"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"D\""));
}

} // namespace
} // namespace fb
