// Engine overhead: every-frame hooks and waiting routines, per component per frame.

#include <benchmark/benchmark.h>

#include "engine/core/Routine.hpp"
#include "engine/runtime/Engine.hpp"

namespace {

// Measures what one engine frame costs per component for three kinds of load: an overridden frame
// hook, a routine that resumes and suspends again, and a routine that stays suspended. Each
// benchmark fills a fresh engine with n objects carrying one component each, then times nothing
// but calls to Frame. The total time is divided by components times frames, so the three counters
// can be compared directly.
class Ticker : public fb::Component {
public:
    int Ticks = 0;

protected:
    void OnFrame() override { ++Ticks; }
};

class Waiter : public fb::Component {
public:
    int Wakes = 0;
    fb::Routine Loop() {
        while (true) {
            // Suspending on each pass is what hands control back to the engine; without it the
            // loop would never return.
            co_await fb::NextFrame();
            ++Wakes;
        }
    }
    fb::Routine Sleep() {
        // Stays suspended for the whole run: measures the cost of checking a waiting routine.
        co_await fb::WaitSeconds(1e9);
    }
};

void BM_EveryFrameHooks(benchmark::State& state) {
    const int n = int(state.range(0));
    fb::Engine engine{fb::EngineOptions{.Seed = 1}};
    for (int i = 0; i < n; ++i) {
        engine.GetWorld().CreateObject("t")->AddComponent<Ticker>();
    }
    // Run before timing starts, so work done only on a component's first frame stays out of the
    // figure.
    engine.Frame(0.001);
    for (auto _ : state) {
        engine.Frame(0.001); // short frames: no physics step
    }
    // The inverted rate is seconds divided by (n * iterations / 1e9), which is nanoseconds per
    // component per frame: 10000 components over 100 frames in 0.05 s give 50.
    state.counters["ns_per_component_frame"] =
        benchmark::Counter(double(n) * double(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EveryFrameHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResumption(benchmark::State& state) {
    const int n = int(state.range(0));
    fb::Engine engine{fb::EngineOptions{.Seed = 1}};
    for (int i = 0; i < n; ++i) {
        auto* w = engine.GetWorld().CreateObject("w")->AddComponent<Waiter>();
        // The coroutine keeps using w through its this pointer, so the component must outlive the
        // routine.
        w->StartRoutine(w->Loop());
    }
    for (auto _ : state) {
        engine.Frame(0.001);
    }
    state.counters["ns_per_routine_resume"] =
        benchmark::Counter(double(n) * double(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumption)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
    const int n = int(state.range(0));
    fb::Engine engine{fb::EngineOptions{.Seed = 1}};
    for (int i = 0; i < n; ++i) {
        auto* w = engine.GetWorld().CreateObject("w")->AddComponent<Waiter>();
        // At 0.001 s a frame, the wait would need 1e12 frames to run out.
        w->StartRoutine(w->Sleep());
    }
    for (auto _ : state) {
        engine.Frame(0.001);
    }
    state.counters["ns_per_waiting_routine"] =
        benchmark::Counter(double(n) * double(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
