// Frame cost: real battle frames of the Gameplay scene on the biggest shipped stage drawn at 1080 x 1920
// (mirrored and rotated ball characters, hats and faces, the region map, a stream of units between
// nodes, count labels and the HUD), by the software renderer off screen and, under a display, in a
// window. The reference is the floor any frame pays: a clear and a full copy of a 1080 x 1920 image,
// run in blocks between the measured frames (see Reference.hpp). Each figure is the median frame after a
// warm-up, in the counters frame_ms and copy_ms; the window's frames also beside a bare fill-and-present
// of a window of the same size (present_ms).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "Reference.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/console/PlayerBot.hpp"
#include "game/frontend/Accessibility.hpp"
#include "game/progress/Level.hpp"
#include "game/scenes/BattleEffects.hpp"
#include "game/scenes/GameScenes.hpp"

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int BiggestStage = 29;

std::filesystem::path BenchDir() {
    auto dir = fb::bench::ScratchDir("render");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The biggest stage once the opening zoom is over and the player's nodes have sent their units at
// their nearest neighbour, so a stream of units is in flight while the frames are drawn.
class RealBattle {
public:
    // accessible: with owner patterns, clear colours and large text switched on.
    explicit RealBattle(bool accessible = false)
        : _engine({.DataDir = BenchDir(), .Seed = 1, .LogToFile = false}) {
        _engine.Screen().Width = Width;
        _engine.Screen().Height = Height;
        fb::Settings::SetInt(fb::Level::Key, BiggestStage);
        for (const char* key : {fb::Accessibility::PatternsKey, fb::Accessibility::ClearColoursKey,
                                fb::Accessibility::LargeTextKey}) {
            fb::Settings::SetInt(key, accessible ? 1 : 0);
        }
        fb::RegisterGameScenes(_engine.GetWorld());
        _engine.GetWorld().LoadSceneNow("Gameplay");
        _engine.RunSeconds(6);
        auto* manager = _engine.GetWorld().FindObjectsOfType<fb::GameManager>().front();
        std::vector<fb::Node*> nodes = manager->Nodes();
        for (fb::Node* from : nodes) {
            if (from->Fraction() != 0) {
                continue;
            }
            fb::Node* nearest = nullptr;
            float best = 1e30f;
            for (fb::Node* to : nodes) {
                float d = (to->WorldPosition() - from->WorldPosition()).SqrLength();
                if (to != from && d < best) {
                    best = d;
                    nearest = to;
                }
            }
            if (nearest) {
                from->SendUnitsTo(*nearest);
            }
        }
        _engine.RunSeconds(0.5);
    }
    fb::Engine& Engine() { return _engine; }
    fb::World& World() { return _engine.GetWorld(); }
    // The battle moves on between measured frames, as it does between the frames a player sees.
    void Advance() { _engine.Frame(fb::Engine::HeadlessDelta); }

private:
    fb::Engine _engine;
};

// FLAGBALL_BENCH_FRAMES=<folder>: the first frame of each benchmark (the same on every run) is saved
// there as a PNG, to see what is measured and that a change made for speed left it alone.
void SaveFrame(const fb::Renderer& renderer, const char* name) {
    const char* folder = SDL_getenv("FLAGBALL_BENCH_FRAMES");
    if (!folder || !*folder) {
        return;
    }
    std::string error;
    if (!renderer.SavePng((std::filesystem::path(folder) / (std::string(name) + ".png")).string(), &error)) {
        fb::Log::Warning(error);
    }
}

// Times frames and, in turn with them, the clear-and-copy floor: a few frames first to warm the texture,
// text and map caches (not measured), then one measured frame per iteration, and after every block of
// frames a block of copies (a copy runs through all of the cache, so one after every frame would slow
// the next). before() runs ahead of every frame, unmeasured (the battle moving on); draw() is the frame.
// The battle moves on by a frame per iteration, so every benchmark runs a fixed number of them: each run
// draws the same frames.
constexpr int MeasuredFrames = 300;
// after() runs beside each copy, for a second reference of the caller's own.
template <class Before, class Draw, class After = void (*)()>
void MeasureFrames(
    benchmark::State& state, Before before, Draw draw, After after = [] {}) {
    constexpr int WarmUp = 20, FramesPerBlock = 30, CopiesPerBlock = 10;
    for (int i = 0; i < WarmUp; ++i) {
        before();
        draw();
    }
    fb::bench::ClearAndCopy floor;
    std::vector<double> frames, copies;
    for (auto _ : state) {
        before();
        auto start = std::chrono::steady_clock::now();
        draw();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1e3);
        if (frames.size() % FramesPerBlock == 0) {
            for (int i = 0; i < CopiesPerBlock; ++i) {
                copies.push_back(floor.Seconds() * 1e3);
                after();
            }
        }
    }
    state.counters["frame_ms"] = fb::bench::Median(frames);
    state.counters["copy_ms"] = fb::bench::Median(copies);
}

void BM_BattleFrame(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    RealBattle battle;
    auto renderer = fb::Renderer::Offscreen(Width, Height);
    renderer->DrawFrame(battle.World());
    SaveFrame(*renderer, "battle");
    MeasureFrames(
        state, [&] { battle.Advance(); }, [&] { renderer->DrawFrame(battle.World()); });
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(MeasuredFrames);

// The same frames as a player with the accessibility switches on sees them: owner patterns on every
// owned region and count badge, clear colours and the larger counts.
void BM_BattleFrameAccessible(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    RealBattle battle(true);
    auto renderer = fb::Renderer::Offscreen(Width, Height);
    renderer->DrawFrame(battle.World());
    SaveFrame(*renderer, "battle_accessible");
    MeasureFrames(
        state, [&] { battle.Advance(); }, [&] { renderer->DrawFrame(battle.World()); });
}
BENCHMARK(BM_BattleFrameAccessible)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(MeasuredFrames);

// The same frames with every effect showing at once: the whole effect pool in use (rings, puffs and
// flashes over the nodes) and a capture colour half-way through spreading over every region.
void BM_BattleFrameAllEffects(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    RealBattle battle;
    auto renderer = fb::Renderer::Offscreen(Width, Height);
    fb::BattleEffects* effects = fb::BattleEffects::Find();
    auto* manager = battle.World().FindObjectsOfType<fb::GameManager>().front();
    std::vector<fb::Node*> nodes = manager->Nodes();
    auto showEverything = [&] {
        for (int i = 0; effects && !nodes.empty() && i < 64; ++i) {
            fb::Vec2 at = nodes[std::size_t(i) % nodes.size()]->WorldPosition();
            switch (i % 3) {
            case 0:
                effects->Ring(at, {1, 0.9f, 0.4f, 1});
                break;
            case 1:
                effects->Puff(at + fb::Vec2{0.2f, 0}, {0.9f, 0.2f, 0.2f, 1});
                break;
            default:
                effects->Flash(at, {1, 1, 1, 1});
                break;
            }
        }
        for (auto* region : battle.World().FindObjectsOfType<fb::RegionRenderer>()) {
            region->SetSpread(
                fb::RegionRenderer::Spread{{0, 0}, region->ReachFrom({0, 0}) * 0.5f, {0.9f, 0.3f, 0.3f, 1}});
        }
    };
    showEverything();
    renderer->DrawFrame(battle.World());
    SaveFrame(*renderer, "every-effect");
    MeasureFrames(
        state,
        [&] {
            battle.Advance();
            showEverything();
        },
        [&] { renderer->DrawFrame(battle.World()); });
}
BENCHMARK(BM_BattleFrameAllEffects)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(MeasuredFrames);

// The same frames drawn and presented in a 1080 x 1920 window (run under a display large enough).
void BM_WindowFrame(benchmark::State& state) {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    fb::Log::SetConsoleEnabled(false);
    // The frame's own cost, not the wait for the display's refresh.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    RealBattle battle;
    auto window = fb::Window::Open({.Width = Width, .Height = Height}, battle.Engine());
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    // The window's own floor, taken in turn with its frames: a second window of the same size whose
    // pixels are filled with one colour and presented, as the bare SDL program does.
    SDL_Window* bare = SDL_CreateWindow("bare", 0, 0, Width, Height, 0);
    std::vector<double> presents;
    MeasureFrames(
        state,
        [&] {
            battle.Advance();
            window->PumpEvents();
        },
        [&] { window->Present(battle.World()); },
        [&] {
            SDL_Surface* pixels = bare ? SDL_GetWindowSurface(bare) : nullptr;
            if (!pixels) {
                return;
            }
            auto start = std::chrono::steady_clock::now();
            SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 20, 30, 40));
            SDL_UpdateWindowSurface(bare);
            presents.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3);
        });
    state.counters["present_ms"] = fb::bench::Median(presents);
    if (bare) {
        SDL_DestroyWindow(bare);
    }
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(MeasuredFrames);

// The memory the process holds now (resident), in MB.
double ResidentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The memory of a 600 s battle on the biggest stage in a 1080 x 1920 window, the casual bot playing the
// player's side: resident 10 s in, once the opening zoom has drawn every kind of picture at every size
// (rss_start_mb), at the battle's end or after 600 s (rss_end_mb), and the process's peak (peak_rss_mb). The
// battle runs frame for frame as headless, and every tenth frame is drawn and presented (a player's window
// draws all of them, but the memory is the same frames drawn the same way; all of them would take ten
// minutes).
void BM_WindowBattleMemory(benchmark::State& state) {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    fb::Log::SetConsoleEnabled(false);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    for (auto _ : state) {
        fb::Engine engine({.DataDir = BenchDir(), .Seed = 1, .LogToFile = false});
        engine.Screen().Width = Width;
        engine.Screen().Height = Height;
        fb::Settings::SetInt(fb::Level::Key, BiggestStage);
        fb::PlayerBot::Create(engine.GetWorld(), fb::BotKind::Casual);
        fb::RegisterGameScenes(engine.GetWorld());
        auto window = fb::Window::Open({.Width = Width, .Height = Height}, engine);
        if (!window) {
            state.SkipWithError("no window");
            return;
        }
        engine.GetWorld().LoadSceneNow("Gameplay");
        auto managers = engine.GetWorld().FindObjectsOfType<fb::GameManager>();
        fb::GameManager* manager = managers.empty() ? nullptr : managers.front();
        const double begin = engine.Time().GameTime;
        int frames = 0;
        double startMb = 0;
        while (engine.Time().GameTime < begin + 600 - 1e-9 && !(manager && manager->IsStageEnd())) {
            engine.Frame(fb::Engine::HeadlessDelta);
            if (++frames % 10 == 0) {
                window->PumpEvents();
                window->Present(engine.GetWorld());
            }
            if (frames == 600) {
                startMb = ResidentMb();
            }
        }
        state.counters["battle_s"] = engine.Time().GameTime - begin;
        state.counters["rss_start_mb"] = startMb;
        state.counters["rss_end_mb"] = ResidentMb();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WindowBattleMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
