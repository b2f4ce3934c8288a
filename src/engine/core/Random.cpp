#include "engine/core/Random.hpp"

#include "engine/core/EngineCore.hpp"

namespace fb {

// The low bit is forced on because the step in NextU32 needs an odd increment to reach its full
// period.
SeededRandom::SeededRandom(std::uint64_t seed) : _state(0), _inc((seed << 1u) | 1u) {
    NextU32();
    _state += 0x853c49e6748fea9bULL + seed;
    NextU32();
}

std::uint32_t SeededRandom::NextU32() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = std::uint32_t(old >> 59u);
    // The mask turns the left shift into 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int SeededRandom::Next(int max) {
    return Next(0, max);
}

int SeededRandom::Next(int min, int max) {
    if (max <= min) {
        return min;
    }
    auto range = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % range);
    std::uint64_t r;
    // For a range of 10, 2^32 % 10 is 6, so draws from 4294967290 up are thrown away and drawn
    // again.
    do {
        r = NextU32();
    } while (r >= limit);
    return int(std::int64_t(min) + std::int64_t(r % range));
}

float SeededRandom::Value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return float(NextU32() >> 8) / float((1u << 24) - 1u);
}

double SeededRandom::NextDouble() {
    return double(NextU32()) / 4294967296.0;
}

namespace {
// The running engine's own generator, so engines stepped side by side never draw from each other;
// with none running, one of this thread's.
SeededRandom& Global() {
    if (EngineCore::Exists()) {
        return EngineCore::Current().RandomGenerator();
    }
    thread_local SeededRandom idle(0);
    return idle;
}
} // namespace

float Random::Value() {
    return Global().Value();
}

int Random::Range(int min, int max) {
    return Global().Next(min, max);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Global().Value();
}

void Random::InitState(std::uint64_t seed) {
    Global() = SeededRandom(seed);
}

SeededRandom& Random::Generator() {
    return Global();
}

} // namespace fb
