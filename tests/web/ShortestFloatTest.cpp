// The browser build's floating-point to_chars and from_chars stand-ins must write exactly what the
// native library writes: the stores are compared byte for byte across the two builds.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "ShortestFloat.hpp"

namespace {

// to_chars writes no terminating zero, so the returned end pointer sets the length. The longest
// shortest-form double, such as -2.2250738585072014e-308, takes 24 characters and fits.
template <class T> std::string Native(T value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

template <class T> std::string Compat(T value) {
    char buffer[64];
    auto result = fb::compat::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.Error, std::errc{});
    return std::string(buffer, result.Ptr);
}

// Copies sizeof(T) bytes, so Bits must be at least as wide as T.
template <class T, class Bits> T FromBits(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Raw bit patterns spread over all exponents, subnormals, infinities and NaNs included. Comparing
// text rather than numbers lets a NaN match itself, and the fixed seed repeats the same values on
// each run.
TEST(ShortestFloat, RandomBitPatternsMatchTheNativeLibrary) {
    std::mt19937_64 random(20240301);
    // Ends the loop after ten mismatches, so a broken formatter does not flood the log.
    int mismatches = 0;
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        const float f = FromBits<float>(std::uint32_t(random()));
        const double d = FromBits<double>(random());
        mismatches += Native(f) != Compat(f);
        EXPECT_EQ(Native(f), Compat(f));
        // Doubles may need up to 17 printf and read-back attempts, so one round in eight checks
        // them: 12,500 in a full run.
        if (i % 8 == 0) {
            mismatches += Native(d) != Compat(d);
            EXPECT_EQ(Native(d), Compat(d));
        }
    }
}

// Decimal values a designer types, powers of two (where the gap below is half the gap above), whole
// numbers too large for their digits, and the ends of the range.
TEST(ShortestFloat, EdgesMatchTheNativeLibrary) {
    // 123456792 needs the digits 12345679, but its fixed form prints the exact whole number, not
    // 123456790. 1e10f goes the other way: 1e+10 is shorter than 10000000000.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 0.5f,
                                 1.5f,
                                 2.5f,
                                 100.0f,
                                 1e10f,
                                 123456792.0f,
                                 16777216.0f,
                                 1.0f / 3.0f,
                                 1e-7f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // The low end reaches subnormals, and the high end overflows to infinity, as 99e38 does.
    for (int e = -40; e <= 38; ++e) {
        for (int m : {1, 3, 7, 12, 99}) {
            values.push_back(float(m) * std::pow(10.0f, float(e)));
        }
    }
    // Runs from the smallest subnormal to the top float exponent, pairing each power with its
    // neighbour below, across the uneven gap.
    for (int e = -149; e <= 127; ++e) {
        values.push_back(std::ldexp(1.0f, e));
        values.push_back(std::nextafter(std::ldexp(1.0f, e), 0.0f));
    }
    for (float f : values) {
        EXPECT_EQ(Native(f), Compat(f)) << "float bits " << std::bit_cast<std::uint32_t>(f);
        // Widening is exact but needs more digits: 0.1f becomes 0.10000000149011612.
        EXPECT_EQ(Native(double(f)), Compat(double(f)));
    }
}

TEST(ShortestFloat, ParsingFollowsTheGeneralFormat) {
    struct Case {
        const char* Text;
        std::errc Error;
        std::size_t Consumed;
        double Value;
    };
    // A Value of 7 marks input that must leave the output untouched. "-0.5e2x" stops before the x,
    // after 6 characters, and "0x10" yields just its leading 0. "1e400" is consumed whole although
    // it is out of range.
    const Case cases[] = {
        {"1.25", std::errc{}, 4, 1.25},
        {"-0.5e2x", std::errc{}, 6, -50},
        {"1e400", std::errc::result_out_of_range, 5, 7},
        {"+1", std::errc::invalid_argument, 0, 7},
        {" 1", std::errc::invalid_argument, 0, 7},
        {"0x10", std::errc{}, 1, 0},
        {"", std::errc::invalid_argument, 0, 7},
        {"inf", std::errc{}, 3, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        const std::string text = c.Text;
        double compat = 7;
        // Both parsers read the same buffer, so their end pointers can be compared directly.
        auto mine = fb::compat::FromChars(text.data(), text.data() + text.size(), compat);
        double native = 7;
        auto theirs = std::from_chars(text.data(), text.data() + text.size(), native);
        EXPECT_EQ(mine.Error, c.Error) << c.Text;
        EXPECT_EQ(std::size_t(mine.Ptr - text.data()), c.Consumed) << c.Text;
        EXPECT_EQ(compat, c.Value) << c.Text;
        EXPECT_EQ(mine.Error, theirs.ec) << c.Text;
        EXPECT_EQ(mine.Ptr, theirs.ptr) << c.Text;
    }
}

} // namespace
