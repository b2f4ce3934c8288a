// Shop list cost: the flags list of the menu's shop (every body of the catalogue) built a cell a frame
// while the menu is drawn at 1080 x 1920 by the software renderer. One iteration opens the list and
// plays the frames until its last cell exists; the counter ms_per_frame gives the cost of one such frame
// in milliseconds (the tool prints it with an "s"); the build-only run gives it without the drawing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/runtime/Engine.hpp"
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

// The menu at phone size with its software renderer, and a way to open the shop's flags list.
struct Menu {
    Menu() {
        fb::Log::SetConsoleEnabled(false);
        engine.Screen().Width = Width;
        engine.Screen().Height = Height;
        fb::RegisterGameScenes(engine.GetWorld());
    }
    fb::SkinsListLoader* OpenFlagList() {
        fb::World& world = engine.GetWorld();
        world.LoadSceneNow("Menu");
        engine.RunFrames(2);
        Click(world, "ShopButton");
        Click(world, "FlagsTab");
        fb::SceneObject* list = world.FindObject("FlagList", true);
        return list ? list->GetComponent<fb::SkinsListLoader>() : nullptr;
    }
    void Frame() {
        engine.Frame(1.0 / 60);
        renderer->DrawFrame(engine.GetWorld());
    }

    fb::Engine engine{{.DataDir = BenchDir(), .Seed = 1, .LogToFile = false}};
    std::unique_ptr<fb::Renderer> renderer = fb::Renderer::Offscreen(Width, Height);
};

// Opens the flags list and plays the frames until its last cell exists, drawn or not, once per
// iteration; ms_per_frame is the cost of one such frame.
void BuildFlagList(benchmark::State& state, bool draw) {
    Menu menu;
    const int bodies = int(fb::SkinArray::Instance().AllFlags.size());
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fb::SkinsListLoader* list = menu.OpenFlagList();
        if (draw) {
            menu.renderer->DrawFrame(menu.engine.GetWorld());
        }
        state.ResumeTiming();
        for (int i = 0; i <= bodies && list && (list->IsLoading() || list->Items().empty()); ++i) {
            if (draw) {
                menu.Frame();
            } else {
                menu.engine.Frame(1.0 / 60);
            }
            ++frames;
        }
        benchmark::ClobberMemory();
    }
    state.counters["ms_per_frame"] = benchmark::Counter(
        double(frames) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells"] = bodies;
}

void BM_ShopFlagListFrame(benchmark::State& state) {
    BuildFlagList(state, true);
}
BENCHMARK(BM_ShopFlagListFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same frames without drawing: what making the cells (copies of the list's template) costs the
// frame loop alone, which the drawing above hides.
void BM_ShopFlagListBuildOnly(benchmark::State& state) {
    BuildFlagList(state, false);
}
BENCHMARK(BM_ShopFlagListBuildOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: frames of the same open list once every cell exists, so the difference to the frames
// above is what building a cell adds to a frame.
void BM_ShopFlagListBuiltFrame(benchmark::State& state) {
    Menu menu;
    menu.OpenFlagList();
    menu.engine.RunFrames(int(fb::SkinArray::Instance().AllFlags.size()) + 2);
    for (auto _ : state) {
        menu.Frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShopFlagListBuiltFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
