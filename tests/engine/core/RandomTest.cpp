/*
 * Checks the number helpers: RoundToInt's treatment of halves and of values too large for an int,
 * and the sequences and bounds of the random generators. SeededRandom objects each carry their own
 * sequence, while Random is shared and is seeded here through InitState.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"

namespace fb {
namespace {

TEST(RoundToIntTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int out;
    };
    // Values beyond the int range stop at its ends. The lowest int is written as a subtraction
    // because 2147483648 does not fit an int.
    for (Case c : std::vector<Case>{{0.5, 0},
                                    {1.5, 2},
                                    {2.5, 2},
                                    {3.5, 4},
                                    {-0.5, 0},
                                    {-1.5, -2},
                                    {-2.5, -2},
                                    {2.4999, 2},
                                    {2.5001, 3},
                                    {-2.6, -3},
                                    {1e12, 2147483647},
                                    {-1e12, -2147483647 - 1}}) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    }
}

TEST(RandomTest, RangesAndSeeds) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Next(0, 1000);
        EXPECT_EQ(x, b.Next(0, 1000)) << "same seed, same sequence";
        differs |= x != c.Next(0, 1000);
    }
    EXPECT_TRUE(differs);

    // Integer ranges never reach their upper end; every value below it comes up.
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);

    for (int i = 0; i < 2000; ++i) {
        float v = Random::Value();
        // Unlike the integer ranges, both ends are allowed here.
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

} // namespace
} // namespace fb
