#include "engine/runtime/Engine.hpp"

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/DataDir.hpp"

namespace fb {

Engine::Engine(EngineOptions options) : EngineCore(std::move(options)) {
    if (!_options.DataDir.empty()) {
        DataDir::Set(_options.DataDir);
        if (_options.LogToFile) {
            Log::OpenFile(_options.DataDir / "flagball.log");
        }
        _stores = std::make_unique<Stores>(_options.DataDir);
    }
    std::uint64_t seed = _options.Seed
                             ? *_options.Seed
                             : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    _random = SeededRandom(seed);
    if (_options.Now) {
        Clock::Set(*_options.Now);
    }
    Input::Reset();
    _physics = std::make_unique<Physics2D>();
    _world = std::make_unique<World>(this, _physics.get());
    _world->SceneLoaded.Subscribe([this](const std::string&) { _time.SceneLoadTime = _time.GameTime; });
}

Event<>& Engine::Stopping() {
    static Event<> stopping;
    return stopping;
}

Engine::~Engine() {
    {
        // Engines on other threads may stop at the same time; their listeners run one engine at a time.
        static std::mutex stoppingLock;
        const std::lock_guard guard(stoppingLock);
        Stopping().Raise();
    }
    _world.reset();
    _physics.reset();
    _services.Clear();
    if (_stores) {
        const bool saved = _stores->FlushAll();
        if (!saved) {
            Log::Error("The last changes to the stores in " + _options.DataDir.string() +
                       " could not be written");
        }
        if (_options.StoresClosed) {
            _options.StoresClosed(saved);
        }
    }
    _stores.reset();
    if (!_options.DataDir.empty() && _options.LogToFile) {
        Log::OpenFile({});
    }
}

Engine& Engine::Current() {
    // Engine is the only kind of EngineCore.
    return static_cast<Engine&>(EngineCore::Current());
}

bool Engine::Exists() {
    return EngineCore::Exists();
}

void Engine::PhysicsStep() {
    _time.InPhysicsStep = true;
    _world->RunFirstFrames();
    _world->RunPhysicsStepHooks();
    _physics->Step(float(_time.FixedDelta));
    _world->CountPhysicsStep();
    _physics->DeliverContacts();
    _world->ResumePhysicsStepRoutines();
    _time.InPhysicsStep = false;
}

void Engine::Frame(double realDelta) {
    Input::BeginFrame();

    double scaled = _paused ? 0.0 : realDelta * _time.Scale;
    _time.Delta = scaled;
    _time.GameTime += scaled;
    _time.RealTime += realDelta;
    ++_time.Frame;
    Clock::Tick(realDelta);
    _world->SetClocks(_time.Frame, _time.GameTime, _time.RealTime);

    // Fixed steps catch up with game time; a long stall is capped so one frame never does unbounded work.
    _accumulator += scaled;
    int steps = 0;
    while (_accumulator + 1e-9 >= _time.FixedDelta && steps < 10) {
        _accumulator -= _time.FixedDelta;
        _time.FixedTime += _time.FixedDelta;
        PhysicsStep();
        ++steps;
    }
    if (steps == 10 && _accumulator > _time.FixedDelta) {
        _accumulator = 0;
    }
    _time.Delta = scaled;

    _world->RunFirstFrames();
    _world->RunFrameHooks();
    _world->ResumeRoutines();
    _world->RunAfterFrameHooks();
    _world->ResumeEndOfFrameRoutines();
    _world->ProcessDestruction();
    const bool sceneLoaded = _world->ProcessSceneLoad();
    if (_stores) {
        _stores->FlushDue(_time.RealTime);
    }
    // A scene loaded this frame has not had its first frame, so it is not dressed yet (a battle would
    // flash grey regions with no balls): the screen keeps the last frame until the next one.
    if (RenderHook && !sceneLoaded) {
        RenderHook();
    }
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !_quit; ++i) {
        Frame(HeadlessDelta);
    }
}

void Engine::RunSeconds(double gameSeconds) {
    double until = _time.GameTime + gameSeconds - 1e-9;
    while (_time.GameTime < until && !_quit) {
        Frame(HeadlessDelta);
    }
}

} // namespace fb
