// Battle cost: the real Gameplay scene (presentation included) played headless on the smallest, a
// middle and the biggest shipped stage, and one physics step of a battle with 100 to 5,000 units in
// flight for the whole measurement. Every figure comes with the reference loop measured in the same
// run (see Reference.hpp).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "Reference.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/Stores.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/battle/RegionShape.hpp"
#include "game/battle/TapAreas.hpp"
#include "game/console/PlayerBot.hpp"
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

// Where a battle ended up: an optimisation must leave it exactly where it was.
std::uint32_t BattleHash(fb::GameManager& manager) {
    std::uint32_t hash = 2166136261u;
    for (fb::Node* node : manager.Nodes()) {
        for (int v : {node->UnitCount(), node->Fraction()}) {
            hash = (hash ^ std::uint32_t(v)) * 16777619u;
        }
    }
    return hash;
}

fb::GameManager* Manager(fb::Engine& engine) {
    auto managers = engine.GetWorld().FindObjectsOfType<fb::GameManager>();
    return managers.empty() ? nullptr : managers.front();
}

// The bot of the bot argument: 0 none (nobody plays the player's side), else the kind after Idle.
std::optional<fb::BotKind> BotOf(std::int64_t arg) {
    constexpr fb::BotKind Kinds[] = {fb::BotKind::Greedy, fb::BotKind::Cautious, fb::BotKind::Casual,
                                     fb::BotKind::Expert};
    if (arg <= 0 || arg > std::int64_t(std::size(Kinds))) {
        return std::nullopt;
    }
    return Kinds[arg - 1];
}

// Plays the loaded battle frame for frame (as Engine::RunSeconds does) until it ends or the given game
// seconds have passed, and gives the game seconds played; what follows the end (the win or lose screen)
// is not played. The frames are timed in turns with the reference (see Interleaved), so the reference
// sees the machine as the battle did.
double PlayBattle(fb::Engine& engine, double seconds, fb::bench::Interleaved& timing) {
    fb::GameManager* manager = Manager(engine);
    const double begin = engine.Time().GameTime;
    const double until = begin + seconds - 1e-9;
    while (engine.Time().GameTime < until && !engine.QuitRequested() && !(manager && manager->IsStageEnd())) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(fb::Engine::HeadlessDelta);
        timing.AfterWork(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return engine.Time().GameTime - begin;
}

// The level (0-based stage index), the most game seconds to play and the bot playing the player's side
// (see BotOf), as the player's first launch of that level would: the Gameplay scene of the game itself
// over the shipped assets. Only the battle counts: the figures stop at its end. The memory and the
// objects a battle keeps are read a second in and at its end, which should be alike: the unit pool grows
// only to the most units busy at once, and nothing else piles up.
void BM_GameplayBattle(benchmark::State& state) {
    const int level = int(state.range(0));
    const double seconds = double(state.range(1));
    const std::optional<fb::BotKind> bot = BotOf(state.range(2));
    fb::Log::SetConsoleEnabled(false);
    double gameSeconds = 0;
    fb::bench::Interleaved timing;
    for (auto _ : state) {
        fb::Engine engine({.DataDir = BenchDir("battle"), .Seed = 1, .LogToFile = false});
        fb::Settings::SetInt(fb::Level::Key, level);
        if (bot) {
            fb::PlayerBot::Create(engine.GetWorld(), *bot);
        }
        fb::RegisterGameScenes(engine.GetWorld());
        engine.GetWorld().LoadSceneNow("Gameplay");
        gameSeconds += PlayBattle(engine, 1, timing);
        const double startMb = ResidentMb();
        const double startObjects = double(engine.GetWorld().ObjectCount());
        gameSeconds += PlayBattle(engine, seconds - 1, timing);
        fb::GameManager* manager = Manager(engine);
        state.counters["state_hash"] = manager ? double(BattleHash(*manager)) : 0;
        state.counters["won"] = manager && manager->IsStageWon() ? 1 : 0;
        state.counters["objects_start"] = startObjects;
        state.counters["objects"] = double(engine.GetWorld().ObjectCount());
        state.counters["rss_start_mb"] = startMb;
        state.counters["rss_end_mb"] = ResidentMb();
        if (fb::PoolUnits* pool = fb::PoolUnits::Instance()) {
            state.counters["pool_units"] = double(pool->Size());
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["battle_s"] = gameSeconds / double(state.iterations());
    state.counters["game_s_per_wall_s"] = gameSeconds / timing.Work;
    state.counters["wall_ms_per_game_s"] = timing.Work * 1e3 / gameSeconds;
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["ref_ms"] = timing.ReferenceMs();
    state.counters["in_cache_ms"] = timing.InCacheMs();
}
// Smallest (5 regions), a middle (8) and the biggest (24) shipped stage: with nobody playing the
// player's side (until the player has lost), and with the casual bot (bot:3) playing it.
BENCHMARK(BM_GameplayBattle)
    ->ArgNames({"level", "seconds", "bot"})
    ->Args({0, 120, 0})
    ->Args({15, 120, 0})
    ->Args({29, 120, 0})
    ->Args({29, 600, 0})
    ->Args({0, 600, 3})
    ->Args({15, 600, 3})
    ->Args({29, 600, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The objects of the unit pool (each unit with its parts): the pool grows in a battle to the most units
// busy at once, and goes with the battle.
double PoolObjects() {
    std::function<std::size_t(const fb::SceneObject&)> size = [&](const fb::SceneObject& o) {
        std::size_t n = 1;
        for (const fb::SceneObject* child : o.Children()) {
            n += size(*child);
        }
        return n;
    };
    fb::PoolUnits* pool = fb::PoolUnits::Instance();
    return pool ? double(size(pool->Object())) : 0;
}

// A session: twenty battles in a row in one process with the casual bot, each new battle loaded a
// second after the last one ends (at most 600 s each), every one on the biggest stage (the stored level
// is set back after a win), so each battle's own objects are alike. The objects besides the unit pool's
// after each battle (others_*) stay the same from the first battle to the last; the memory (rss_*) grows only
// to what the battle with the most units busy at once needed (the pool of each battle goes with it, and the
// allocator keeps its pages for the next).
void BM_BattleSession(benchmark::State& state) {
    constexpr int Battles = 20;
    fb::Log::SetConsoleEnabled(false);
    double gameSeconds = 0;
    // A reference now and then: the session's figures are its objects and its memory.
    fb::bench::Interleaved timing(0.05);
    for (auto _ : state) {
        fb::Engine engine({.DataDir = BenchDir("session"), .Seed = 1, .LogToFile = false});
        fb::PlayerBot::Create(engine.GetWorld(), fb::BotKind::Casual);
        fb::RegisterGameScenes(engine.GetWorld());
        int won = 0;
        double mostMb = 0, mostOthers = 0;
        for (int battle = 0; battle < Battles; ++battle) {
            fb::Settings::SetInt(fb::Level::Key, 29);
            engine.GetWorld().LoadSceneNow("Gameplay");
            gameSeconds += PlayBattle(engine, 600, timing);
            fb::GameManager* manager = Manager(engine);
            won += manager && manager->IsStageWon() ? 1 : 0;
            // A few frames of what follows the end, as a player sees it before the next battle.
            engine.RunSeconds(1);
            const double mb = ResidentMb();
            const double others = double(engine.GetWorld().ObjectCount()) - PoolObjects();
            mostMb = std::max(mostMb, mb);
            mostOthers = std::max(mostOthers, others);
            if (battle == 0) {
                state.counters["rss_first_mb"] = mb;
                state.counters["others_first"] = others;
            }
        }
        state.counters["rss_last_mb"] = ResidentMb();
        state.counters["rss_most_mb"] = mostMb;
        state.counters["others_last"] = double(engine.GetWorld().ObjectCount()) - PoolObjects();
        state.counters["others_most"] = mostOthers;
        state.counters["won"] = won;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / timing.Work;
    state.counters["ref_ms"] = timing.ReferenceMs();
}
BENCHMARK(BM_BattleSession)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    // Each frame (its top-up included) is timed by hand, in turns with the reference.
    fb::bench::Interleaved timing;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        topUp();
        engine.Frame(step);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        timing.AfterWork(seconds);
    }
    state.counters["pool_units"] = double(fb::PoolUnits::Instance()->Size());
    state.counters["colliders"] = double(engine.GetWorld().Physics()->ColliderCount());
    state.counters["ns_per_unit"] = timing.Work * 1e9 / (double(count) * double(state.iterations()));
    state.counters["ref_ms"] = timing.ReferenceMs();
    state.counters["in_cache_ms"] = timing.InCacheMs();
}
BENCHMARK(BM_FightingStreams)
    ->ArgNames({"units", "dense"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The node under the pointer, asked on every pointer move: the grid of region bounds on the biggest
// stage, beside testing every region's outline for the same points (what the grid saves).
void BM_NodeQuery(benchmark::State& state) {
    fb::Log::SetConsoleEnabled(false);
    auto dir = BenchDir("node-query");
    fb::Engine engine{{.DataDir = dir, .Seed = 3, .LogToFile = false}};
    fb::BattleData data = fb::LoadBattleData();
    const int level = data.Levels.Count() - 1;
    fb::GameManager* gm = nullptr;
    engine.GetWorld().RegisterScene(
        "Battle", [&](fb::World& w) { gm = fb::BuildBattle(w, data.Tuning, data.RequestFor(level)); });
    engine.GetWorld().LoadSceneNow("Battle");
    std::vector<std::vector<std::vector<fb::Vec2>>> outlines;
    for (fb::Node* node : gm->Nodes()) {
        fb::RegionShape* shape = node->Shape();
        auto& rings = outlines.emplace_back();
        for (const auto& ring : shape->Outline) {
            auto& world = rings.emplace_back();
            for (fb::Vec2 p : ring) {
                world.push_back(shape->Object().Parent()->TransformPoint({p, 0}).XY());
            }
        }
    }
    const fb::Rect bounds = fb::TapAreas::Current()->Bounds();
    std::vector<fb::Vec3> points;
    std::uint64_t seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        float u = float((seed >> 33) & 0xFFFF) / 65535.0f, v = float((seed >> 17) & 0xFFFF) / 65535.0f;
        points.push_back({bounds.x + u * bounds.width, bounds.y + v * bounds.height, 0});
    }
    auto inRing = [](fb::Vec2 p, const std::vector<fb::Vec2>& ring) {
        bool inside = false;
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
                p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x) {
                inside = !inside;
            }
        }
        return inside;
    };
    auto every = [&] {
        int found = 0;
        for (const fb::Vec3& p : points) {
            for (const auto& rings : outlines) {
                bool hit = false;
                for (const auto& ring : rings) {
                    hit = hit || inRing(p.XY(), ring);
                }
                if (hit) {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    };
    // The fastest of five passes, the least disturbed by other work on the machine.
    double everyUs = INFINITY;
    for (int pass = 0; pass < 5; ++pass) {
        auto start = std::chrono::steady_clock::now();
        every();
        everyUs = std::min(
            everyUs,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                double(points.size()));
    }
    auto perQuery = [&](auto&& query) {
        auto from = std::chrono::steady_clock::now();
        for (const fb::Vec3& p : points) {
            benchmark::DoNotOptimize(query(p));
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count() /
               double(points.size());
    };
    const fb::TapAreas* areas = fb::TapAreas::Current();
    double whole = 1e9;
    for (auto _ : state) {
        for (const fb::Vec3& p : points) {
            benchmark::DoNotOptimize(areas->RegionAt(p.XY()));
        }
        state.PauseTiming();
        whole = std::min(whole, perQuery([](fb::Vec3 p) { return fb::NodeQuery::At(p); }));
        state.ResumeTiming();
    }
    // The iteration's time covers the grid's look-up of every point: the table divides by their number.
    state.counters["queries"] = double(points.size());
    state.counters["every_outline_us"] = everyUs;
    state.counters["node_query_us"] = whole;
}
BENCHMARK(BM_NodeQuery)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
