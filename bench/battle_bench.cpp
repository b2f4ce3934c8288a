// Battle cost: a 25-node battle of three computer fractions played headless, and one physics step with
// 2,000 units in flight.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "engine/core/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Level.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/scenes/GameplayScene.hpp"

namespace {

std::filesystem::path BenchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("flagball-bench-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A 5 x 5 grid of regions; the player and three computer fractions start in the corners and the middle.
fb::BattleData GridBattle() {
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
    balance.EnemyAggression = 0.8f;
    balance.EnemyToPlayerAggression = 0.5f;
    balance.EnemyReaction = 1;
    balance.CanKillPlayer = true;
    data.Balance.Levels.push_back(balance);
    return data;
}

void BM_Battle600Seconds(benchmark::State& state) {
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        fb::Engine engine({.DataDir = BenchDir("battle"), .Seed = 1, .LogToFile = false});
        fb::Settings::SetInt(fb::Level::Key, 1);
        fb::BattleData data = GridBattle();
        engine.GetWorld().RegisterScene("Battle", [&](fb::World& w) { fb::BuildBattle(w, data); });
        engine.GetWorld().LoadSceneNow("Battle");
        auto start = std::chrono::steady_clock::now();
        engine.RunSeconds(600);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += 600;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Battle600Seconds)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PhysicsStep2000Units(benchmark::State& state) {
    fb::Engine engine({.DataDir = BenchDir("step"), .Seed = 1, .LogToFile = false});
    fb::BattleData data = GridBattle();
    data.Tuning.UnitPoolSize = 2000;
    data.Tuning.UnitSpeed = 0.01f;
    fb::GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene("Battle", [&](fb::World& w) { gm = fb::BuildBattle(w, data); });
    engine.GetWorld().LoadSceneNow("Battle");
    engine.RunFrames(1);
    std::vector<fb::Node*> nodes = gm->Nodes();
    // Slow units spread over the map, all of one fraction so none annihilate during the measurement.
    for (int i = 0; i < 2000; ++i) {
        fb::IUnit* unit = fb::PoolUnits::GetUnit();
        unit->SetFraction(1);
        unit->MoveTo(*nodes[std::size_t(i % 25)]);
        unit->SetHardPosition({float(i % 50) * 0.1f - 2.5f, float(i / 50) * 0.1f - 2.0f, 0});
        unit->Activate();
    }
    for (auto _ : state) {
        engine.Frame(0.02);
    }
}
BENCHMARK(BM_PhysicsStep2000Units)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
