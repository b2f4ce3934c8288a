#pragma once
// The running engine as the folders below engine/runtime see it: the options it was made with, its
// world, services, time and screen, and its pause and quit flags. Engine (engine/runtime/Engine.hpp)
// is the one kind there is; it adds the physics, the stores and the frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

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

class EngineCore {
public:
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // The engine running on this thread. Asking with no engine running is a programming error: debug
    // builds stop, release builds log the error and throw std::logic_error (there is no engine to hand
    // out).
    static EngineCore& Current();
    static bool Exists();

    // This engine's generator, behind the Random facade while it runs.
    SeededRandom& RandomGenerator() { return _random; }

    const EngineOptions& Options() const { return _options; }
    World& GetWorld() { return *_world; }
    TimeState& Time() { return _time; }
    ScreenState& Screen() { return _screen; }
    // The shared state of this engine (caches, saved lists, tables); see Services.hpp.
    Services& GetServices() { return _services; }
    bool Offline() const { return _options.Offline; }
    void SetOffline(bool offline) { _options.Offline = offline; }

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quit; }
    int ExitCode() const { return _exitCode; }

    // Minimised windows pause game time.
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }

protected:
    // Becomes the running engine of the thread that makes it until it is destroyed; the one running
    // there before comes back then.
    explicit EngineCore(EngineOptions options);
    ~EngineCore();
    // Makes an engine (or none) the running one of this thread; returns the one it replaces. EngineScope
    // (engine/runtime) is the way to use it.
    static EngineCore* MakeCurrent(EngineCore* engine);
    // Makes the engine MakeCurrent returned the running one again, or none when it has been destroyed.
    static void RestoreCurrent(EngineCore* engine);

    EngineOptions _options;
    TimeState _time;
    ScreenState _screen;
    SeededRandom _random;
    Services _services;
    std::unique_ptr<World> _world;
    bool _quit = false;
    bool _paused = false;
    int _exitCode = 0;

private:
    EngineCore* _previous = nullptr;
};

} // namespace fb
