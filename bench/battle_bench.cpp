// Battle cost: the real Gameplay scene (presentation included) played headless on the smallest, a
// middle and the biggest shipped stage, and one physics step of a battle with 100 to 5,000 units in
// flight for the whole measurement. Every figure comes with the reference loop measured in the same
// run (see Reference.hpp).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "Reference.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/progress/Level.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"

namespace {

std::filesystem::path BenchDir(const std::string& name) {
    auto dir = fb::bench::ScratchDir(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void ReportReference(benchmark::State& state) {
    state.counters["ref_ms"] = fb::bench::BestOf(5, fb::bench::ReferenceLoopSeconds) * 1e3;
}

// The level (0-based stage index) and the game seconds to play, as the player's first launch of that
// level would: the Gameplay scene of the game itself over the shipped assets.
void BM_GameplayBattle(benchmark::State& state) {
    const int level = int(state.range(0));
    const double seconds = double(state.range(1));
    fb::Log::SetConsoleEnabled(false);
    double wallSeconds = 0;
    int iterations = 0;
    // The reference loop runs after every 10 game seconds, so it sees the machine as the battle did
    // (another program taking the core for a while slows both alike); its median goes in ref_ms.
    constexpr int FramesPerReference = 600;
    std::vector<double> references;
    for (auto _ : state) {
        fb::Engine engine({.DataDir = BenchDir("battle"), .Seed = 1, .LogToFile = false});
        fb::Settings::SetInt(fb::Level::Key, level);
        fb::RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow("Gameplay");
        // As Engine::RunSeconds plays it, frame for frame.
        const double until = engine.Time().GameTime + seconds - 1e-9;
        int frames = 0;
        auto start = std::chrono::steady_clock::now();
        while (engine.Time().GameTime < until && !engine.QuitRequested()) {
            engine.Frame(fb::Engine::HeadlessDelta);
            if (++frames % FramesPerReference == 0) {
                auto now = std::chrono::steady_clock::now();
                wallSeconds += std::chrono::duration<double>(now - start).count();
                references.push_back(fb::bench::ReferenceLoopSeconds() * 1e3);
                start = std::chrono::steady_clock::now();
            }
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++iterations;
        // Where the battle ended up: an optimisation must leave it exactly where it was.
        std::uint32_t hash = 2166136261u;
        for (fb::Node* node : engine.GetWorld().FindObjectsOfType<fb::GameManager>().front()->Nodes()) {
            for (int v : {node->UnitCount(), node->Fraction()}) {
                hash = (hash ^ std::uint32_t(v)) * 16777619u;
            }
        }
        state.counters["state_hash"] = double(hash);
        // What the battle keeps alive at its end: the unit pool grows only to the most units busy at once.
        state.counters["objects"] = double(engine.GetWorld().ObjectCount());
        if (fb::PoolUnits* pool = fb::PoolUnits::Instance()) {
            state.counters["pool_units"] = double(pool->Size());
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["game_s_per_wall_s"] = seconds * iterations / wallSeconds;
    state.counters["wall_ms_per_game_s"] = wallSeconds * 1e3 / (seconds * iterations);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["ref_ms"] = fb::bench::Median(references);
}
// Smallest (5 regions), a middle (8) and the biggest (24) shipped stage.
BENCHMARK(BM_GameplayBattle)
    ->ArgNames({"level", "seconds"})
    ->Args({0, 120})
    ->Args({15, 120})
    ->Args({29, 120})
    ->Args({0, 600})
    ->Args({15, 600})
    ->Args({29, 600})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A 5 x 5 grid of regions with four fractions, none of them attacking on its own.
fb::BattleData GridBattle(int units) {
    fb::BattleData data;
    fb::Stage stage({0, 0, -10}, 8);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Appending, not "R" + to_string: g++ 12 at -O2 warns falsely (-Wrestrict) on the latter.
            std::string name = "R";
            name += std::to_string(y * 5 + x);
            stage.States.push_back({name, {float(x - 2) * 0.5f, float(y - 2) * 0.5f}, {}});
        }
    }
    stage.FractionPosition = {0, 4, 20, 24};
    data.Levels.Stages.push_back(stage);
    fb::LevelBalanceSave balance;
    balance.EnemyAggression = 0;
    balance.EnemyToPlayerAggression = 0;
    balance.EnemyReaction = 1;
    data.Balance.Levels.push_back(balance);
    data.Tuning.UnitPoolSize = units;
    data.Tuning.UnitSpeed = 0.01f;
    return data;
}

// Loads the grid battle, plays its first frame and gives its nodes.
std::vector<fb::Node*> StartGridBattle(fb::Engine& engine, const fb::BattleData& data) {
    fb::GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene(
        "Battle", [&](fb::World& w) { gm = fb::BuildBattle(w, data.Tuning, data.RequestFor(0)); });
    engine.GetWorld().LoadSceneNow("Battle");
    engine.RunFrames(1);
    return gm->Nodes();
}

// One frame of exactly one fixed step with every unit in flight. The units start far from the map and
// of one fraction, so none lands or fights; they are put back at their start well before the nearest
// could arrive.
void BM_PhysicsStep(benchmark::State& state) {
    const int count = int(state.range(0));
    fb::Log::SetConsoleEnabled(false);
    fb::Engine engine({.DataDir = BenchDir("step"), .Seed = 1, .LogToFile = false});
    fb::BattleData data = GridBattle(count);
    std::vector<fb::Node*> nodes = StartGridBattle(engine, data);
    std::vector<fb::IUnit*> units;
    for (int i = 0; i < count; ++i) {
        fb::IUnit* unit = fb::PoolUnits::GetUnit();
        unit->SetFraction(1);
        unit->MoveTo(*nodes[std::size_t(i % 25)]);
        unit->Activate();
        units.push_back(unit);
    }
    auto place = [&] {
        for (int i = 0; i < count; ++i) {
            units[std::size_t(i)]->SetHardPosition(
                {float(i % 100) * 0.1f - 5.0f, 12.0f + float(i / 100) * 0.1f, 0});
        }
    };
    place();
    const double step = engine.Time().FixedDelta;
    int sincePlaced = 0;
    for (auto _ : state) {
        engine.Frame(step);
        if (++sincePlaced == 500) { // 10 s of flight; the nearest unit needs more than 20 s to land
            state.PauseTiming();
            place();
            sincePlaced = 0;
            state.ResumeTiming();
        }
    }
    int live = 0;
    for (fb::IUnit* unit : units) {
        live += unit->IsActive() ? 1 : 0;
    }
    state.counters["live_units"] = live;
    state.counters["ns_per_unit"] =
        benchmark::Counter(double(count) * double(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ReportReference(state);
}
BENCHMARK(BM_PhysicsStep)->ArgName("units")->Arg(100)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Arenas of 5 x 5 regions side by side, each as far from the next as its regions are from each other,
// with four fractions at the corners of the whole map, none of them attacking on its own.
fb::BattleData ArenaBattle(int arenas, int poolUnits) {
    fb::BattleData data = GridBattle(poolUnits);
    fb::Stage& stage = data.Levels.Stages.front();
    stage.States.clear();
    const int across = int(std::ceil(std::sqrt(double(arenas))));
    const int columns = across * 5, rows = ((arenas + across - 1) / across) * 5;
    for (int arena = 0; arena < arenas; ++arena) {
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                const int gx = (arena % across) * 5 + x, gy = (arena / across) * 5 + y;
                std::string name = "R";
                name += std::to_string(arena * 25 + y * 5 + x);
                stage.States.push_back({name,
                                        {float(gx) * 0.5f - float(columns - 1) * 0.25f,
                                         float(gy) * 0.5f - float(rows - 1) * 0.25f},
                                        {}});
            }
        }
    }
    const int last = arenas * 25 - 1;
    stage.FractionPosition = {0, 4, last - 4, last};
    data.Tuning.UnitSpeed = 2.0f;
    return data;
}

// Frames of a real fight at the same density whatever the number of units: 100 units to an arena of
// 5 x 5 regions, and as many arenas side by side as the count needs. In each arena two fractions'
// streams run along its rows from opposite sides, meet head on, fight (a unit dies with the first enemy
// it touches and lies on the ground for 2 s, where it still stops the enemies that reach it) and the
// ones that get through land; every unit that is done is replaced at once by a fresh one from the pool,
// so the given number stays out. What this measures is the cost per unit of moving, touching, dying and
// being handed out again, which stays the same per unit as the battle grows when the engine's own
// bookkeeping does. With dense:1 every unit fights in the one arena instead, so the crowd grows with the
// count (contacts grow with density): the figure a player's biggest pile-up costs.
void BM_FightingStreams(benchmark::State& state) {
    constexpr int UnitsPerArena = 100;
    const int count = int(state.range(0));
    const bool dense = state.range(1) != 0;
    const int arenas = dense ? 1 : std::max(1, count / UnitsPerArena);
    fb::Log::SetConsoleEnabled(false);
    fb::Engine engine({.DataDir = BenchDir("fight"), .Seed = 1, .LogToFile = false});
    // Units out stay out for their 2 s on the ground after a fight or a landing: the pool needs more
    // than the count.
    fb::BattleData data = ArenaBattle(arenas, count * 3);
    std::vector<fb::Node*> nodes = StartGridBattle(engine, data);
    std::vector<fb::IUnit*> out;
    std::uint32_t draw = 1;
    auto topUp = [&] {
        std::erase_if(out, [](fb::IUnit* u) { return !u->IsActive(); });
        while (int(out.size()) < count) {
            // Fraction 1 streams along a row from its left end to its right one, fraction 2 the other way.
            draw = draw * 1664525u + 1013904223u;
            const int fraction = 1 + int(draw >> 31);
            const int arena = int((draw >> 8) % std::uint32_t(arenas)), row = int((draw >> 20) % 5);
            fb::Node* left = nodes[std::size_t(arena * 25 + row * 5)];
            fb::Node* right = nodes[std::size_t(arena * 25 + row * 5 + 4)];
            fb::IUnit* unit = fb::PoolUnits::GetUnit();
            if (!unit) {
                break; // the pool is at its limit: the rest wait for units to come back
            }
            unit->SetFraction(fraction);
            unit->MoveTo(fraction == 1 ? *right : *left);
            fb::Vec2 p = (fraction == 1 ? left : right)->WorldPosition();
            const float spread = float((draw >> 2) % 64) / 64.0f * 0.1f - 0.05f;
            unit->SetHardPosition({p.x, p.y + spread, 0});
            unit->Activate();
            out.push_back(unit);
        }
    };
    const double step = engine.Time().FixedDelta;
    // Into the steady state first: the pool has grown to what the fight needs.
    for (int i = 0; i < 500; ++i) {
        topUp();
        engine.Frame(step);
    }
    for (auto _ : state) {
        topUp();
        engine.Frame(step);
    }
    state.counters["pool_units"] = double(fb::PoolUnits::Instance()->Size());
    state.counters["colliders"] = double(engine.GetWorld().Physics()->ColliderCount());
    state.counters["ns_per_unit"] =
        benchmark::Counter(double(count) * double(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ReportReference(state);
}
BENCHMARK(BM_FightingStreams)
    ->ArgNames({"units", "dense"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
