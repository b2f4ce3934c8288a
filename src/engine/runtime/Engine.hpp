#pragma once
// The running engine: owns the world, physics, time, random draws and the stores, and runs one frame at
// a time in the order of FrameOrder.hpp. Tests make their own Engine over a temporary data directory and
// step it; a process may hold many at once and step each inside an EngineScope (EngineScope.hpp).
// What the folders below this one may know of it is its EngineCore (engine/core/EngineCore.hpp).

#include <functional>
#include <memory>

#include "engine/core/EngineCore.hpp"
#include "engine/core/Event.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/storage/Stores.hpp"

namespace fb {

class Engine : public EngineCore {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread (the newest one made here, or the one an EngineScope made
    // current). Asking with no engine running is a programming error: debug builds stop, release builds
    // log the error and throw std::logic_error (there is no engine to hand out).
    static Engine& Current();
    static bool Exists();
    // Raised when an engine is about to shut down, while its data directory is still the one in use:
    // services that buffer writes flush them here.
    static Event<>& Stopping();

    Physics2D& Physics() { return *_physics; }
    Stores* GetStores() { return _stores.get(); }

    // One frame of realDelta seconds of real time (the game time moves by realDelta times the scale).
    void Frame(double realDelta);
    // Headless stepping with the fixed headless delta of 1/60 s.
    void RunFrames(int frames);
    void RunSeconds(double gameSeconds);
    static constexpr double HeadlessDelta = 1.0 / 60.0;

    // The renderer draws in phase 12 through this hook (none headless unless a screenshot is taken).
    std::function<void()> RenderHook;

private:
    friend class EngineScope;
    void PhysicsStep();
    std::unique_ptr<Stores> _stores;
    // Destroyed after the world, before the services are cleared and the stores closed (see ~Engine).
    std::unique_ptr<Physics2D> _physics;
    double _accumulator = 0;
};

} // namespace fb
