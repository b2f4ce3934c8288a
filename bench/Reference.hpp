#pragma once
// Reference work measured in the same run as a figure, so a figure reads as a ratio that holds on a
// shared, noisy or faster machine.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fb::bench {

// The in-cache loop the budgets were first set against: integer mixing and float arithmetic over a
// small array that stays in the core's own cache. About 0.87 ms on the machines the budgets were set on.
// It does not feel what other programs do to the shared cache and the memory, which a frame does; the
// table shows it beside the reference for comparison.
inline double InCacheLoopSeconds() {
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

// The reference: the same arithmetic as the in-cache loop, but each value it updates lies on a cache line
// of its own, the lines scattered over a working set of a few megabytes, as a frame's objects are
// scattered over the pages of a battle (a battle frame on the biggest stage touches about a megabyte of
// pages, a fight of thousands of units much more). So what other programs do to the shared cache and to
// the memory slows it as it slows a frame. On an idle machine it costs what the in-cache loop costs
// (within a few per cent: the values come from the cache the core shares with the others), so the budgets
// set against that loop keep their meaning.
inline double ReferenceLoopSeconds() {
    constexpr std::size_t WorkingSet = std::size_t(4) << 20, Lines = WorkingSet / 64;
    constexpr std::size_t PerLine = 64 / sizeof(float);
    struct Scattered {
        std::vector<float> Values = std::vector<float>(WorkingSet / sizeof(float), 1.0f);
        std::vector<std::uint32_t> Order = std::vector<std::uint32_t>(Lines);
        Scattered() {
            // Every line once, in an order no prefetcher follows.
            std::uint64_t seed = 12345;
            for (std::size_t i = 0; i < Lines; ++i) {
                Order[i] = std::uint32_t(i * PerLine);
            }
            for (std::size_t i = Lines - 1; i > 0; --i) {
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                std::swap(Order[i], Order[(seed >> 33) % (i + 1)]);
            }
        }
    };
    static Scattered scattered;
    // Untimed, every line is read once first, in memory order (which the prefetcher follows): what the
    // timed pass meets is the cache as the machine leaves it, not as the measured work before it did.
    float warm = 0;
    for (std::size_t i = 0; i < scattered.Values.size(); i += PerLine) {
        warm += scattered.Values[i];
    }
    benchmark::DoNotOptimize(warm);
    std::uint64_t state = 88172645463325252ull;
    std::size_t next = 0;
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 160; ++round) {
        for (int i = 0; i < 4096; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            float& v = scattered.Values[scattered.Order[next]];
            next = next + 1 == Lines ? 0 : next + 1;
            v = v * 0.999f + float(state & 1023) * 0.001f;
        }
    }
    benchmark::DoNotOptimize(scattered.Values.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Work measured in turns with the reference, so that both see the same machine: whatever slows the one
// (another program taking the core for a while, or the shared cache) slows the other alike. The work's
// time and the references' are each added up, so neither side's disturbances are thrown away; the ratio
// of the two is what a figure is judged by.
class Interleaved {
public:
    // A reference (about a millisecond) after each stretch of work of at least the given length.
    explicit Interleaved(double stretchSeconds = 1e-3) : _stretch(stretchSeconds) {}
    void AfterWork(double seconds) {
        Work += seconds;
        _sinceReference += seconds;
        if (_sinceReference >= _stretch) {
            _sinceReference = 0;
            References += ReferenceLoopSeconds();
            // The in-cache loop only now and then: it is there to be compared with.
            if (Count++ % 4 == 0) {
                InCache += InCacheLoopSeconds();
                ++InCacheCount;
            }
        }
    }
    // The mean reference and the mean in-cache loop, in ms (0 before the first).
    double ReferenceMs() const { return Count ? References * 1e3 / Count : 0; }
    double InCacheMs() const { return InCacheCount ? InCache * 1e3 / InCacheCount : 0; }
    double Work = 0; // seconds
    double References = 0, InCache = 0;
    int Count = 0, InCacheCount = 0;

private:
    double _stretch;
    double _sinceReference = 0;
};

// The fastest of a few runs: the least disturbed by other work on the machine.
inline double BestOf(int runs, double (*measure)()) {
    double best = measure();
    for (int i = 1; i < runs; ++i) {
        double t = measure();
        best = t < best ? t : best;
    }
    return best;
}

// A data directory of this run's own: two benchmark runs at once on a shared machine (a check beside a
// whole table) must not clear each other's saves mid-battle.
// They are removed when the program ends.
inline std::filesystem::path ScratchDir(const std::string& name) {
    struct Made {
        std::vector<std::filesystem::path> Dirs;
        ~Made() {
            std::error_code ec;
            for (const auto& dir : Dirs) {
                std::filesystem::remove_all(dir, ec);
            }
        }
    };
    static Made made;
    auto dir = std::filesystem::temp_directory_path() /
               ("flagball-bench-" + name + "-" + std::to_string(static_cast<long>(getpid())));
    made.Dirs.push_back(dir);
    return dir;
}

// The middle one of some samples (the mean of the middle two), 0 for none: one sample disturbed by
// other work on the machine moves it less than it moves a mean or a minimum.
inline double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    std::size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) * 0.5;
}

// The floor any software frame pays: a clear of a 1080 x 1920 image by SDL's software renderer and a
// copy of a whole frame into it (memory bandwidth). Run once after each measured frame, so the two see
// the same machine.
class ClearAndCopy {
public:
    static constexpr int Width = 1080, Height = 1920;
    ClearAndCopy()
        : _target(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32)),
          _sdl(SDL_CreateSoftwareRenderer(_target)), _frame(std::size_t(_target->pitch) * Height, 90) {}
    ~ClearAndCopy() {
        SDL_DestroyRenderer(_sdl);
        SDL_FreeSurface(_target);
    }
    ClearAndCopy(const ClearAndCopy&) = delete;
    ClearAndCopy& operator=(const ClearAndCopy&) = delete;

    double Seconds() {
        auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(_sdl, 20, 30, 40, 255);
        SDL_RenderClear(_sdl);
        SDL_RenderFlush(_sdl);
        std::memcpy(_target->pixels, _frame.data(), _frame.size());
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    SDL_Surface* _target;
    SDL_Renderer* _sdl;
    std::vector<Uint8> _frame;
};

} // namespace fb::bench
