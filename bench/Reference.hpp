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
