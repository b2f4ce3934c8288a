// Shop list cost: the flags list of the menu's shop (every body of the catalogue) built a cell a frame
// while the menu is drawn at 1080 x 1920 by the software renderer. One iteration opens the list and
// plays the frames until its last cell exists; the counter ms_per_frame gives the cost of one such frame
// in milliseconds (the tool prints it with an "s").

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "game/cosmetics/SkinArray.hpp"
#include "game/cosmetics/SkinsListLoader.hpp"
#include "game/scenes/GameScenes.hpp"

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

std::filesystem::path BenchDir() {
    auto dir = std::filesystem::temp_directory_path() / "flagball-bench-shop";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void Click(fb::World& world, const char* name) {
    if (fb::SceneObject* o = world.FindObject(name, true)) {
        if (auto* button = o->GetComponent<fb::Button>()) {
            button->Click();
        }
    }
}

void BM_ShopFlagListFrame(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    fb::Engine engine({.DataDir = BenchDir(), .Seed = 1, .LogToFile = false});
    engine.Screen().Width = Width;
    engine.Screen().Height = Height;
    fb::World& world = engine.GetWorld();
    fb::RegisterGameScenes(world);
    auto renderer = fb::Renderer::Offscreen(Width, Height);
    const int bodies = int(fb::SkinArray::Instance().AllFlags.size());
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.LoadSceneNow("Menu");
        engine.RunFrames(2);
        Click(world, "ShopButton");
        Click(world, "FlagsTab");
        fb::SceneObject* listObject = world.FindObject("FlagList", true);
        auto* list = listObject ? listObject->GetComponent<fb::SkinsListLoader>() : nullptr;
        renderer->DrawFrame(world);
        state.ResumeTiming();
        for (int i = 0; i <= bodies && list && (list->IsLoading() || list->Items().empty()); ++i) {
            engine.Frame(1.0 / 60);
            renderer->DrawFrame(world);
            ++frames;
        }
        benchmark::ClobberMemory();
    }
    state.counters["ms_per_frame"] = benchmark::Counter(
        double(frames) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells"] = bodies;
}
BENCHMARK(BM_ShopFlagListFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

// The reference: frames of the same open list once every cell exists, so the difference to the frames
// above is what building a cell adds to a frame.
void BM_ShopFlagListBuiltFrame(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    fb::Engine engine({.DataDir = BenchDir(), .Seed = 1, .LogToFile = false});
    engine.Screen().Width = Width;
    engine.Screen().Height = Height;
    fb::World& world = engine.GetWorld();
    fb::RegisterGameScenes(world);
    auto renderer = fb::Renderer::Offscreen(Width, Height);
    world.LoadSceneNow("Menu");
    engine.RunFrames(2);
    Click(world, "ShopButton");
    Click(world, "FlagsTab");
    engine.RunFrames(int(fb::SkinArray::Instance().AllFlags.size()) + 2);
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        renderer->DrawFrame(world);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShopFlagListBuiltFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
