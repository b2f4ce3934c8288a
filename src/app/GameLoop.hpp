#pragma once
// One tick of the running game, the same in a window, headless and in a browser page: the driver's
// input, the scenario's next steps, a replay's input, the engine's frame (drawn through the driver),
// the frame timing figures (F3, --stats) and the replay's checks after the frame. The run stops at
// quit, at the --frames or --seconds bound, at the end of its scenario or replay, or headless after an
// hour of game time with nothing else to stop it.

#include <optional>

#include "app/FrameDriver.hpp"
#include "app/FrameStats.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/scenario/Scenario.hpp"

namespace fb {

class Engine;
class ReplayDriver;

class GameLoop {
public:
    // The replay (recording or playing), if any, outlives the loop.
    GameLoop(const CommandLine& cl, Engine& engine, FrameDriver& driver, std::optional<Scenario> scenario,
             ReplayDriver* replay);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Runs one frame; false once the run is over (nothing more was run then).
    bool Tick();
    // Ends the run after its last tick: the statistics file is complete, the recording written or the
    // replay compared. Returns the run's exit code.
    int Finish();

private:
    bool LimitReached() const;

    const CommandLine& _cl;
    Engine& _engine;
    FrameDriver& _driver;
    std::optional<ScenarioRunner> _runner;
    ReplayDriver* _replay;
    std::optional<FrameStats> _stats;
    bool _showStats = false;
    long _frames = 0;
};

} // namespace fb
