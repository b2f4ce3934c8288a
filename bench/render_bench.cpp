// Frame cost: real battle frames of the Gameplay scene on the biggest shipped stage drawn at 1080 x 1920
// (mirrored and rotated ball characters, hats and faces, the region map, a stream of units between
// nodes, count labels and the HUD), by the software renderer off screen and, under a display, in a
// window. The reference is the floor any frame pays: a clear and a full copy of a 1080 x 1920 image.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RegionRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Level.hpp"
#include "game/battle/Node.hpp"
#include "game/frontend/Accessibility.hpp"
#include "game/scenes/BattleEffects.hpp"
#include "game/scenes/GameScenes.hpp"

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int BiggestStage = 29;

std::filesystem::path BenchDir() {
    auto dir = std::filesystem::temp_directory_path() / "flagball-bench-render";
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
    void Advance(benchmark::State& state) {
        state.PauseTiming();
        _engine.Frame(fb::Engine::HeadlessDelta);
        state.ResumeTiming();
    }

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

void BM_ClearAndCopy(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    std::vector<Uint8> frame(std::size_t(target->pitch) * std::size_t(Height), 90);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 20, 30, 40, 255);
        SDL_RenderClear(sdl);
        SDL_RenderFlush(sdl);
        std::memcpy(target->pixels, frame.data(), frame.size());
        benchmark::ClobberMemory();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_ClearAndCopy)->Unit(benchmark::kMillisecond);

void BM_BattleFrame(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    RealBattle battle;
    auto renderer = fb::Renderer::Offscreen(Width, Height);
    renderer->DrawFrame(battle.World()); // warm the texture and text caches
    SaveFrame(*renderer, "battle");
    for (auto _ : state) {
        battle.Advance(state);
        renderer->DrawFrame(battle.World());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

// The same frames as a player with the accessibility switches on sees them: owner patterns on every
// owned region and count badge, clear colours and the larger counts.
void BM_BattleFrameAccessible(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    RealBattle battle(true);
    auto renderer = fb::Renderer::Offscreen(Width, Height);
    renderer->DrawFrame(battle.World());
    SaveFrame(*renderer, "battle_accessible");
    for (auto _ : state) {
        battle.Advance(state);
        renderer->DrawFrame(battle.World());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrameAccessible)->Unit(benchmark::kMillisecond);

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
    for (auto _ : state) {
        battle.Advance(state);
        state.PauseTiming();
        showEverything();
        state.ResumeTiming();
        renderer->DrawFrame(battle.World());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrameAllEffects)->Unit(benchmark::kMillisecond);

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
    window->Present(battle.World());
    for (auto _ : state) {
        battle.Advance(state);
        window->PumpEvents();
        window->Present(battle.World());
    }
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
