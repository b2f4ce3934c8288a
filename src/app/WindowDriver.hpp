#pragma once
// The driver of a run in a window (a desktop window, or the canvas of a browser page): the window's
// events, real frame time clamped so that a stall or a debugger break does not fast-forward the battle,
// and on the desktop vsync plus a sleep to the target frame rate (none after a frame that showed
// nothing, as the frame a scene is built in, nor before that frame, whose build is better begun at
// once: what the player waits for is the new scene's first frame). In a browser the page calls each
// frame, one per animation frame.

#include <chrono>
#include <memory>

#include "app/FrameDriver.hpp"
#include "engine/render/Window.hpp"

namespace fb {

class Engine;
struct CommandLine;

class WindowDriver : public FrameDriver {
public:
    // Opens the window at the --screen size (a phone stand-in, shrunk to fit the display at its aspect),
    // else at the size the last run left (remembered in the data directory); the game then fills whatever
    // size the window takes. nullptr when it cannot be opened.
    static std::unique_ptr<WindowDriver> Open(const CommandLine& cl, Engine& engine);

    // The window's events; in a browser also the page's stop button, which ends the run.
    void PumpEvents() override;
    double FrameDelta() override;
    bool Draws() const override { return true; }
    void Present(World& world) override {
        _window->Present(world);
        _presented = true;
    }
    void SetOverlay(const std::string& text) override { _window->SetOverlay(text); }
    void WaitForNextFrame() override;
    bool PageOwnsLoop() const override;
    // Remembers the window's size for the next run (unless the command line chose it) and closes the
    // sound.
    void Close() override;

private:
    using Clock = std::chrono::steady_clock;
    WindowDriver(Engine& engine, std::unique_ptr<Window> window, bool rememberSize)
        : _engine(engine), _window(std::move(window)), _rememberSize(rememberSize) {}

    Engine& _engine;
    std::unique_ptr<Window> _window;
    bool _rememberSize;
    Clock::time_point _last = Clock::now();
    Clock::time_point _frameStart = _last;
    bool _presented = false; // since the last wait
};

} // namespace fb
