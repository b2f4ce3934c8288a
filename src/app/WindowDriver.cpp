/*
 * Runs the game's frames in a real window, opened at the command line's size or else at the one
 * remembered from an earlier run. Each frame pumps events and measures its time step, and the wait
 * at its end paces the loop. FrameDelta notes when the frame began and WaitForNextFrame counts
 * from that moment, so the delta must be taken first. Close still reads the window's size, so it
 * has to come before the window is destroyed.
 */
#include "app/WindowDriver.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "app/Browser.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/DataDir.hpp"

namespace fb {

namespace {
// The window's size is remembered between runs in the data directory.
constexpr const char* WindowSizeFile = "window.txt";

std::optional<Vec2> RememberedWindowSize() {
    std::ifstream in(DataDir::Get() / WindowSizeFile);
    int w = 0, h = 0;
    // A missing file, text that is not two numbers or a side outside 200 to 16384 counts as
    // nothing remembered, and Open then keeps the defaults of WindowOptions.
    if (!(in >> w >> h) || w < 200 || h < 200 || w > 16384 || h > 16384) {
        return std::nullopt;
    }
    return Vec2{float(w), float(h)};
}

void RememberWindowSize(Vec2 size) {
    if (size.x < 1 || size.y < 1) {
        return;
    }
    std::string text = std::to_string(int(size.x)) + " " + std::to_string(int(size.y)) + "\n";
    if (!WriteFileAtomic(DataDir::Get() / WindowSizeFile, text)) {
        Log::Warning("The window size was not remembered");
    }
}
} // namespace

std::unique_ptr<WindowDriver> WindowDriver::Open(const CommandLine& cl, Engine& engine) {
    WindowOptions options;
    if (cl.ScreenWidth && cl.ScreenHeight && *cl.ScreenHeight > 0) {
        // A phone (or tablet) stand-in: a window of that aspect, as large as the display takes, with the
        // density of such a phone.
        options.Width = *cl.ScreenWidth;
        options.Height = *cl.ScreenHeight;
        options.PhoneDensity = true;
    } else if (auto size = RememberedWindowSize()) {
        options.Width = int(size->x);
        options.Height = int(size->y);
    }
    auto window = Window::Open(options, engine);
    if (!window) {
        return nullptr;
    }
    const Vec2 opened = window->RestoredSize();
    Log::Info("Window opened at " + std::to_string(int(opened.x)) + "x" + std::to_string(int(opened.y)));
    // Sound only in a window: headless runs never touch an audio device.
    Audio::OpenInBackground();
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas; there is no window size to remember.
    const bool remember = false;
#else
    // A size given on the command line holds for that run only and must not replace the remembered
    // one.
    const bool remember = !cl.ScreenWidth;
#endif
    return std::unique_ptr<WindowDriver>(new WindowDriver(engine, std::move(window), remember));
}

void WindowDriver::PumpEvents() {
    _window->PumpEvents();
    if (BrowserStopAsked()) {
        _engine.RequestQuit(0);
    }
}

double WindowDriver::FrameDelta() {
    _frameStart = Clock::now();
    double delta = std::chrono::duration<double>(_frameStart - _last).count();
    _last = _frameStart;
    // After a stall of 2 s the game moves on by 0.1 s, not by one huge step.
    return std::clamp(delta, 0.0, 0.1);
}

void WindowDriver::WaitForNextFrame() {
    // Reading the flag also clears it, so one presented frame causes at most one wait.
    const bool presented = std::exchange(_presented, false);
    int fps = Time::TargetFrameRate();
    if (presented && !_engine.GetWorld().BuildsSceneNextFrame() && fps > 0 && !PageOwnsLoop()) {
        // The work already done comes off the wait: at 60 fps a frame that took 10 ms sleeps about
        // 6.7 ms, and one that took 20 ms not at all.
        std::this_thread::sleep_until(_frameStart + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(1.0 / fps)));
    }
}

bool WindowDriver::PageOwnsLoop() const {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void WindowDriver::Close() {
    if (_rememberSize) {
        RememberWindowSize(_window->RestoredSize());
    }
    Audio::Close();
}

} // namespace fb
