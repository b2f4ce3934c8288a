#pragma once
// Random numbers. The running engine's generator serves the game's everyday draws and is seeded from
// the command line (--seed) for reproducible runs; each engine has its own. SeededRandom is a separate
// generator for picks that must repeat for a given seed.

#include <cstdint>

namespace fb {

// A small, fast, fully specified generator (PCG32), so a seed gives the same sequence on every machine.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 0);
    std::uint32_t NextU32();
    // Integer in [0, max) (0 when max <= 0).
    int Next(int max);
    // Integer in [min, max) (min when max <= min).
    int Next(int min, int max);
    // Float in [0, 1], both ends possible.
    float Value();
    // Double in [0, 1).
    double NextDouble();

private:
    std::uint64_t _state;
    std::uint64_t _inc;
};

class Random {
public:
    // Float in [0, 1], both ends possible.
    static float Value();
    // Integer in [min, max), without its upper end (min when max <= min).
    static int Range(int min, int max);
    // Float in [min, max], both ends possible.
    static float Range(float min, float max);
    static void InitState(std::uint64_t seed);
    static SeededRandom& Generator();
};

} // namespace fb
