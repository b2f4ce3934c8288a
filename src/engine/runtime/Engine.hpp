#pragma once
// The running engine: owns the world, physics, time and the stores, and runs one frame at a time in the
// order of FrameOrder.hpp. Tests make their own Engine over a temporary data directory and step it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

struct EngineOptions {
    std::filesystem::path DataDir; // empty: no stores and no log file (pure unit tests)
    bool Headless = true;
    std::optional<std::uint64_t> Seed; // none: seeded from the system clock
    std::optional<DateTime> Now;       // set the clock's start
    bool Offline = false;
    std::string AdProfile; // how the simulated ad networks answer (--ads); empty: they fill
    bool LogToFile = true;
    // Told at shutdown, after the last flush, whether every change made to the stores is on disk.
    std::function<void(bool saved)> StoresClosed;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Asking with no engine running is a programming error: debug builds stop,
    // release builds log the error and throw std::logic_error (there is no engine to hand out).
    static Engine& Current();
    static bool Exists();
    // Raised when an engine is about to shut down, while its data directory is still the one in use:
    // services that buffer writes flush them here.
    static Event<>& Stopping();

    const EngineOptions& Options() const { return _options; }
    World& GetWorld() { return *_world; }
    Physics2D& Physics() { return *_physics; }
    TimeState& Time() { return _time; }
    ScreenState& Screen() { return _screen; }
    Stores* GetStores() { return _stores.get(); }
    // The shared state of this engine (caches, saved lists, tables); see Services.hpp.
    Services& GetServices() { return _services; }
    bool Offline() const { return _options.Offline; }
    void SetOffline(bool offline) { _options.Offline = offline; }

    // One frame of realDelta seconds of real time (the game time moves by realDelta times the scale).
    void Frame(double realDelta);
    // Headless stepping with the fixed headless delta of 1/60 s.
    void RunFrames(int frames);
    void RunSeconds(double gameSeconds);
    static constexpr double HeadlessDelta = 1.0 / 60.0;

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quit; }
    int ExitCode() const { return _exitCode; }

    // The renderer draws in phase 12 through this hook (none headless unless a screenshot is taken).
    std::function<void()> RenderHook;
    // Minimised windows pause game time.
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }

private:
    void PhysicsStep();
    EngineOptions _options;
    TimeState _time;
    ScreenState _screen;
    std::unique_ptr<Stores> _stores;
    // Destroyed after the world and physics (see ~Engine), before the stores.
    Services _services;
    std::unique_ptr<Physics2D> _physics;
    std::unique_ptr<World> _world;
    double _accumulator = 0;
    bool _quit = false;
    bool _paused = false;
    int _exitCode = 0;
    Engine* _previous = nullptr;
};

} // namespace fb
