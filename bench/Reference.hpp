#pragma once
// Reference work measured in the same run as a figure, so a figure reads as a ratio that holds on a
// shared, noisy or faster machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace fb::bench {

// A fixed piece of plain CPU work (integer mixing and float arithmetic over a small array that stays in
// cache, like a frame's game logic): about a millisecond on the machines the budgets were set on.
inline double ReferenceLoopSeconds() {
    static std::vector<float> values(4096, 1.0f);
    std::uint64_t state = 88172645463325252ull;
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 160; ++round) {
        for (float& v : values) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            v = v * 0.999f + float(state & 1023) * 0.001f;
        }
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of a few runs: the least disturbed by other work on the machine.
inline double BestOf(int runs, double (*measure)()) {
    double best = measure();
    for (int i = 1; i < runs; ++i) {
        double t = measure();
        best = t < best ? t : best;
    }
    return best;
}

} // namespace fb::bench
