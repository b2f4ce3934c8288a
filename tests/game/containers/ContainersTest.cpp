/*
 * Pins down the edge behaviour of the serialization containers: the dictionaries, the colour
 * packer, the list-backed collection and the date. The dictionaries are driven through their save
 * cycle, where OnBeforeSerialize fills two optional arrays and OnAfterDeserialize rebuilds the
 * entries from them and then empties them. The other tests call their type directly and compare
 * the state left behind with worked results.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "game/containers/Collection.hpp"
#include "game/containers/Converter.hpp"
#include "game/containers/Date.hpp"
#include "game/containers/SerializableDictionary.hpp"

namespace fb::ExtraSerialization {
namespace {

TEST(SerializableDictionaryTest, NewDictionaryAnswersEmptyAndStoresNothing) {
    SerializableDictionaryIntInt d;
    EXPECT_EQ(d.Count(), 0u);
    EXPECT_FALSE(d.ContainsKey(1));
    EXPECT_FALSE(d.Remove(1));
    // Starts at 7 so that the check for 0 proves a failed lookup overwrites the output argument.
    int v = 7;
    EXPECT_FALSE(d.TryGetValue(1, v));
    EXPECT_EQ(v, 0);
    EXPECT_THROW(d.Get(1), std::out_of_range);
    EXPECT_EQ(d.begin(), d.end());
    d.OnBeforeSerialize();
    EXPECT_FALSE(d.StoredKeys());
    EXPECT_FALSE(d.StoredValues());
    d.Add(1, 10);
    EXPECT_THROW(d.Add(1, 11), std::invalid_argument);
    d.Set(1, 12);
    EXPECT_EQ(d.Get(1), 12);
}

TEST(SerializableDictionaryTest, ReadingBackFollowsTheStoredArrays) {
    struct Case {
        std::optional<std::vector<int>> Keys, Values;
        std::vector<std::pair<int, int>> Expected;
    };
    // A repeated key takes its last value, a key without a value reads 0, and a value without a
    // key is dropped.
    const Case cases[] = {
        {std::vector<int>{1, 2, 1}, std::vector<int>{10, 20, 30}, {{1, 30}, {2, 20}}},
        {std::vector<int>{1, 2}, std::vector<int>{10}, {{1, 10}, {2, 0}}},
        {std::vector<int>{1}, std::vector<int>{10, 20}, {{1, 10}}},
        // Keys without values: the dictionary is left as it was.
        {std::vector<int>{1, 2}, std::nullopt, {{5, 50}}},
    };
    for (const Case& c : cases) {
        SerializableDictionaryIntInt d;
        d.Add(5, 50);
        d.StoredKeys() = c.Keys;
        d.StoredValues() = c.Values;
        d.OnAfterDeserialize();
        EXPECT_FALSE(d.StoredKeys());
        EXPECT_FALSE(d.StoredValues());
        // With both arrays present the old entry 5 must be gone, so the count is compared as well
        // as the listed pairs.
        EXPECT_EQ(d.Count(), c.Expected.size());
        for (const auto& [k, v] : c.Expected) {
            EXPECT_EQ(d.Get(k), v);
        }
    }
    SerializableDictionaryStringInt s;
    s.Add("a", 1);
    s.Add("b", 2);
    s.OnBeforeSerialize();
    ASSERT_TRUE(s.StoredKeys());
    EXPECT_EQ(s.StoredKeys()->size(), 2u);
    SerializableDictionaryStringInt copy;
    copy.StoredKeys() = s.StoredKeys();
    copy.StoredValues() = s.StoredValues();
    copy.OnAfterDeserialize();
    EXPECT_EQ(copy.Get("b"), 2);
}

TEST(ConverterTest, PacksChannelsWithHalvesToEven) {
    EXPECT_EQ(Converter::ToInt({1, 1, 1, 1}), -1);
    EXPECT_EQ(Converter::ToColor(-1), (Color{1, 1, 1, 1}));
    // 127.5 goes to 128 (the even neighbour) in every channel.
    EXPECT_EQ(Converter::ToInt({0.5f, 0.5f, 0.5f, 0.5f}), std::int32_t(0x80808080u));
    EXPECT_EQ(Converter::ToInt({1, 0, 0, 0}), 0x00FF0000);
    Color back = Converter::ToColor(Converter::ToInt({0.2f, 0.4f, 0.6f, 0.8f}));
    // 0.4 packs to 102 of 255; the tolerance is half a channel step, the largest error rounding
    // can add.
    EXPECT_NEAR(back.g, 0.4f, 0.5f / 255);
}

TEST(CollectionTest, ForwardsToItsList) {
    IntCollection c;
    c.Add(3);
    c.Add(4);
    c.Add(3);
    EXPECT_TRUE(c.Remove(3));
    // Remove takes out the first match alone: 3, 4, 3 becomes 4, 3.
    EXPECT_EQ(c.values, (std::vector<int>{4, 3}));
    EXPECT_TRUE(c.Contains(3));
    c[0] = 9;
    EXPECT_EQ(c[0], 9);
    c.Clear();
    EXPECT_FALSE(c.Contains(9));
}

TEST(DateTest, CarriesOnceIntoTheNextUnit) {
    Engine engine;
    Date d(5, 6, 30, 23, 50);
    // 23:50 plus 15 minutes is minute 65, so 5 with an hour carried; hour 24 becomes 0, day 31
    // becomes 1 and the month moves to 7. The text holds day, hour and minute without padding.
    EXPECT_EQ(d.AddMinutes(15), "1:0:5");
    EXPECT_EQ(d.Month, 7);
    EXPECT_EQ(d.result, "1:0:5");

    Date yearEnd(5, 12, 30, 10, 0);
    yearEnd.AddDays(1);
    EXPECT_EQ(yearEnd.Month, 1);
    EXPECT_EQ(yearEnd.Day, 1);
    EXPECT_EQ(yearEnd.Year, 6);

    LogCapture log;
    Date old(99, 12, 30, 0, 0);
    // Both calls push the year from 99 to 100, the second by carrying through day and month. Each
    // time the message is logged and the year ends at 99 again.
    old.AddYear(1);
    old.AddDays(1);
    EXPECT_EQ(old.Year, 99);
    EXPECT_EQ(log.Count("Поздравляем, вы прожили больше 100 лет!"), 2);

    Date far(1, 1, 1, 0, 0);
    far.AddMinutes(130);
    EXPECT_EQ(far.Minute, 70) << "only one hour is carried";
    // The carried hour made it 1, and 1 - 5 stays at -4: nothing is borrowed from the day.
    far.AddHours(-5);
    EXPECT_EQ(far.Hour, -4);
    Date copy(far);
    EXPECT_FALSE(copy.result) << "a copy starts without text";
}

} // namespace
} // namespace fb::ExtraSerialization
