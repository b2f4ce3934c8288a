/*
 * Advances the run by one frame per Tick and reduces its outcome to one exit code. A tick goes
 * through the stop checks, the driver's events, the scenario, the replay's input, the engine's
 * frame and the replay's checks, in that order. Finish destroys the statistics that Tick
 * dereferences, so no tick may follow it.
 */
#include "app/GameLoop.hpp"

#include <iostream>
#include <string>

#include "app/ReplayDriver.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {

GameLoop::GameLoop(const CommandLine& cl, Engine& engine, FrameDriver& driver,
                   std::optional<Scenario> scenario, ReplayDriver* replay)
    : _cl(cl), _engine(engine), _driver(driver), _replay(replay) {
    if (scenario) {
        _runner.emplace(std::move(*scenario));
    }
    _stats.emplace();
    if (cl.Stats) {
        _stats->Open(*cl.Stats);
    }
    if (driver.Draws()) {
        // The hook captures this loop, so both Finish and the destructor clear it before the
        // engine could call into a dead object.
        _engine.RenderHook = [this] {
            _stats->DrawStart();
            _driver.Present(_engine.GetWorld());
            _stats->DrawEnd();
        };
    }
}

GameLoop::~GameLoop() {
    _engine.RenderHook = nullptr;
}

bool GameLoop::LimitReached() const {
    // The small tolerance absorbs rounding: sixty steps of 1/60 s may add up to slightly less than
    // 1.
    return (_cl.Frames && _frames >= *_cl.Frames) ||
           (_cl.Seconds && _engine.Time().GameTime + 1e-9 >= *_cl.Seconds);
}

bool GameLoop::Tick() {
    if (_engine.QuitRequested() || LimitReached()) {
        return false;
    }
    _stats->FrameStart();
    _driver.PumpEvents();
    if (_engine.QuitRequested()) {
        return false;
    }
    // The scenario runs before BeforeFrame marks the frame as begun, which is how a recording
    // tells its commands from those run inside the frame.
    if (_runner && !_runner->Update()) {
        return false;
    }
    if (_replay && !_replay->BeforeFrame(_engine)) {
        return false;
    }
    // Recorded and replayed runs take fixed frames, so their input lands on the same frame.
    const double delta = _driver.FrameDelta();
    _engine.Frame(_replay ? Engine::HeadlessDelta : delta);
    ++_frames;
    _stats->FrameEnd();
    if (Input::KeyDown(Key::F3)) {
        _showStats = !_showStats;
    }
    // The figures show from the next frame on, and in screenshots too (the engine's overlay); the text
    // changes four times a second.
    std::string& overlay = Services::Current().Get<ScreenOverlay>().Text;
    if (!_showStats) {
        overlay.clear();
    } else if (overlay != _stats->Summary()) {
        overlay = _stats->Summary();
    }
    _driver.SetOverlay(overlay);
    if (_replay && !_replay->AfterFrame(_engine)) {
        return false;
    }
    // 60 * 60 * 60 is 216000 frames, one hour at 60 frames a second.
    if (_cl.Headless && !_runner && !_replay && !_cl.Frames && !_cl.Seconds && _frames > 60L * 60 * 60) {
        Log::Warning("Headless run stopped after an hour of game time");
        return false;
    }
    return true;
}

int GameLoop::Finish() {
    _engine.RenderHook = nullptr;
    // The last, partial second reaches the statistics file now, not when the loop goes.
    _stats.reset();
    int code = _engine.ExitCode();
    if (_runner) {
        if (!_runner->Finished()) {
            std::cerr << "flagball: the run ended before the scenario finished\n";
            code = 1;
        } else {
            if (_runner->ExitCode() != 0) {
                std::cerr << _runner->FailureMessage() << "\n";
            }
            // A finished scenario's code replaces the engine's, even when it is zero.
            code = _runner->ExitCode();
        }
    }
    const int replayCode = _replay ? _replay->Finish(_engine) : 0;
    // The replay's result counts only when nothing before it failed.
    return code != 0 ? code : replayCode;
}

} // namespace fb
