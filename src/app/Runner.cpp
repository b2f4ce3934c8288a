#include "app/Runner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <stdlib.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/AdsCheckScene.hpp"
#include "app/Browser.hpp"
#include "app/FrameStats.hpp"
#include "app/RenderCheckScene.hpp"
#include "app/ReplayDriver.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/scenario/LayoutCheck.hpp"
#include "engine/storage/DataDir.hpp"
#include "engine/storage/OutputFile.hpp"
#include "game/battle/BattleTimeline.hpp"
#include "game/console/Autoplay.hpp"
#include "game/console/PlayerBot.hpp"
#include "game/scenes/GameScenes.hpp"
#include "platform/ads/AdProfile.hpp"
#include "platform/console/DeveloperConsoleView.hpp"

namespace fb {

namespace {

// The frame timing figures while F3 has them on, else nothing: set as the engine's screen overlay (which
// screenshots draw) and returned for the window.
const std::string& ShowStats(bool shown, const FrameStats& stats) {
    std::string& text = Services::Current().Get<ScreenOverlay>().Text;
    if (!shown) {
        text.clear();
    } else if (text != stats.Summary()) {
        text = stats.Summary();
    }
    return text;
}

// The --frames or --seconds bound of the run.
bool LimitReached(const CommandLine& cl, Engine& engine, long frames) {
    return (cl.Frames && frames >= *cl.Frames) ||
           (cl.Seconds && engine.Time().GameTime + 1e-9 >= *cl.Seconds);
}

void ApplyScreen(const CommandLine& cl, ScreenState& screen) {
    if (cl.ScreenWidth) {
        screen.Width = *cl.ScreenWidth;
        screen.Height = *cl.ScreenHeight;
        // A phone of that many pixels at a common density: 440 dpi on a 1080-pixel-wide screen, in
        // proportion to the short side otherwise, so a 540x960 phone has the same layout in dp (and the
        // same banner share of its height) as a 1080x1920 one.
        screen.Dpi = 440.0f * float(std::min(screen.Width, screen.Height)) / 1080.0f;
    }
    if (cl.Dpi) {
        screen.Dpi = *cl.Dpi;
        screen.DpiOverridden = true;
    }
    if (cl.SafeArea) {
        screen.SafeArea = *cl.SafeArea;
        screen.SafeAreaOverridden = true;
    }
}

int Finish(Engine& engine, std::optional<ScenarioRunner>& runner) {
    if (runner) {
        if (!runner->Finished()) {
            std::cerr << "flagball: the run ended before the scenario finished\n";
            return 1;
        }
        if (runner->ExitCode() != 0) {
            std::cerr << runner->FailureMessage() << "\n";
        }
        return runner->ExitCode();
    }
    return engine.ExitCode();
}

#ifdef __EMSCRIPTEN__
// In the browser the page owns the loop: one frame per animation frame, with the same clamp on the real
// frame time as the desktop loop (a hidden tab gets no animation frames and must not fast-forward).
// main() returns into the page's loop, so what the frames use lives here rather than on its stack.
struct BrowserLoop {
    CommandLine Cl;
    std::unique_ptr<Engine> Game;
    std::unique_ptr<Window> Win;
    std::optional<ScenarioRunner> Runner;
    double LastMs = 0;
    long Frames = 0;
};

BrowserLoop& TheBrowserLoop() {
    static BrowserLoop loop;
    return loop;
}

void BrowserFrame() {
    BrowserLoop& loop = TheBrowserLoop();
    Engine& engine = *loop.Game;
    bool done = engine.QuitRequested() || LimitReached(loop.Cl, engine, loop.Frames);
    if (!done) {
        loop.Win->PumpEvents();
        done = engine.QuitRequested() || (loop.Runner && !loop.Runner->Update());
    }
    if (done) {
        // A page cannot close itself: the last frame stays on screen.
        emscripten_cancel_main_loop();
        engine.RenderHook = nullptr;
        Audio::Close();
        Log::Info("Game stopped with exit code " + std::to_string(Finish(engine, loop.Runner)));
        return;
    }
    const double now = emscripten_get_now();
    engine.Frame(std::clamp((now - loop.LastMs) / 1000.0, 0.0, 0.1));
    loop.LastMs = now;
    ++loop.Frames;
}
#endif

// The window's size is remembered between runs in the data directory.
constexpr const char* WindowSizeFile = "window.txt";

std::optional<Vec2> RememberedWindowSize() {
    std::ifstream in(DataDir::Get() / WindowSizeFile);
    int w = 0, h = 0;
    if (!(in >> w >> h) || w < 200 || h < 200 || w > 16384 || h > 16384) {
        return std::nullopt;
    }
    return Vec2{float(w), float(h)};
}

// The browser build never reaches it: the page owns the loop and the window.
[[maybe_unused]] void RememberWindowSize(Vec2 size) {
    if (size.x < 1 || size.y < 1) {
        return;
    }
    std::string text = std::to_string(int(size.x)) + " " + std::to_string(int(size.y)) + "\n";
    if (!WriteFileAtomic(DataDir::Get() / WindowSizeFile, text)) {
        Log::Warning("The window size was not remembered");
    }
}

// The windowed loop: real frame time (clamped, so a stall or a debugger break does not fast-forward the
// battle), vsync plus a sleep to the target frame rate, drawing in the engine's render phase.
int RunWindowed(const CommandLine& cl, std::unique_ptr<Engine>& owner, std::optional<Scenario> scenario,
                ReplayDriver* replay) {
    Engine& engine = *owner;
    WindowOptions options;
    if (cl.ScreenWidth && cl.ScreenHeight && *cl.ScreenHeight > 0) {
        options.Aspect = float(*cl.ScreenWidth) / float(*cl.ScreenHeight);
        options.Height = 960;
        options.Width = int(std::lround(960 * options.Aspect));
    } else if (auto size = RememberedWindowSize()) {
        options.Width = int(size->x);
        options.Height = int(size->y);
    }
    auto window = Window::Open(options, engine);
    if (!window) {
        std::cerr << "flagball: the window could not be opened\n";
        return 1;
    }
    const Vec2 opened = window->RestoredSize();
    Log::Info("Window opened at " + std::to_string(int(opened.x)) + "x" + std::to_string(int(opened.y)));
    // Sound only in a window: headless runs never touch an audio device.
    Audio::Open();
#ifdef __EMSCRIPTEN__
    BrowserLoop& loop = TheBrowserLoop();
    loop.Cl = cl;
    loop.Game = std::move(owner);
    loop.Win = std::move(window);
    if (scenario) {
        loop.Runner.emplace(std::move(*scenario));
    }
    loop.Game->RenderHook = [] { TheBrowserLoop().Win->Present(TheBrowserLoop().Game->GetWorld()); };
    loop.LastMs = emscripten_get_now();
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    return 0;
#endif
    World& world = engine.GetWorld();
    FrameStats stats;
    if (cl.Stats) {
        stats.Open(*cl.Stats);
    }
    bool showStats = false;
    engine.RenderHook = [&] {
        stats.DrawStart();
        window->Present(world);
        stats.DrawEnd();
    };
    std::optional<ScenarioRunner> runner;
    if (scenario) {
        runner.emplace(std::move(*scenario));
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frames = 0;
    while (!engine.QuitRequested()) {
        if (LimitReached(cl, engine, frames)) {
            break;
        }
        stats.FrameStart();
        window->PumpEvents();
        if (engine.QuitRequested()) {
            break;
        }
        if (runner && !runner->Update()) {
            break;
        }
        if (replay && !replay->BeforeFrame(engine)) {
            break;
        }
        auto now = Clock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        // Recorded and replayed runs take fixed frames, so their input lands on the same frame.
        engine.Frame(replay ? Engine::HeadlessDelta : std::clamp(delta, 0.0, 0.1));
        ++frames;
        stats.FrameEnd();
        if (Input::KeyDown(Key::F3)) {
            showStats = !showStats;
        }
        // Shown from the next frame on; the text changes four times a second.
        window->SetOverlay(ShowStats(showStats, stats));
        if (replay && !replay->AfterFrame(engine)) {
            break;
        }
        int fps = Time::TargetFrameRate();
        if (fps > 0) {
            auto due =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    engine.RenderHook = nullptr;
    if (!cl.ScreenWidth) {
        RememberWindowSize(window->RestoredSize());
    }
    Audio::Close();
    return Finish(engine, runner);
}

int RunEngine(const CommandLine& cl, std::optional<Scenario> scenario, EngineOptions options,
              ReplayDriver* replay) {
#ifdef __EMSCRIPTEN__
    options.LogToFile = false;
    Log::OpenFile(BrowserLogFile);
    ConnectBrowserStorage();
#endif
    // On the heap: the browser's loop takes it over when main() returns.
    auto owner = std::make_unique<Engine>(options);
    Engine& engine = *owner;
    // Loading the stores may have moved a damaged file aside.
    SyncBrowserStorage();
    ApplyScreen(cl, engine.Screen());
    Log::Info("Data directory: " + options.DataDir.string());

    World& world = engine.GetWorld();
    if (cl.Timeline) {
        BattleTimeline::SetOutputFile(*cl.Timeline);
    }
    GameSceneOptions sceneOptions;
    if (cl.Level) {
        sceneOptions.BattleLevel = *cl.Level - 1;
    }
    RegisterGameScenes(world, sceneOptions);
    RegisterRenderCheckScene(world);
    RegisterAdsCheckScene(world);
    if (cl.Headless) {
        // Headless runs are tests and tools: a link the game opens is logged, no browser starts.
        Application::SetUrlLauncher([](const std::string& url) {
            Log::Info("Link opened: " + url);
            return true;
        });
    }
    // Screenshots render off screen, so they work headless as well as in a window.
    ScenarioRunner::SetScreenshotHandler(&Renderer::Screenshot);
    LayoutCheck::InstallScenarioChecks();
    std::string first = cl.Scene.empty() ? StartScene() : cl.Scene;
    if (!world.HasScene(first)) {
        std::cerr << "flagball: unknown scene '" << first << "'\n";
        return 2;
    }
    world.LoadSceneNow(first);
#ifndef NDEBUG
    const bool console = true; // developers' builds always have the console
#else
    const bool console = cl.Console;
#endif
    if (console) {
        DeveloperConsoleView::Create(world);
    }
    if (!cl.Bot.empty()) {
        PlayerBot::Create(world, *BotKindFromName(cl.Bot)); // checked by RunGame
    }
    if (cl.Autoplay > 0) {
        Autoplay::Create(world, {.Sessions = cl.Autoplay, .Seed = cl.Seed.value_or(0)});
    }

    if (replay) {
        replay->Attach(engine);
    }
    auto finish = [&](int code) {
        int replayCode = replay ? replay->Finish(engine) : 0;
        return code != 0 ? code : replayCode;
    };
    if (!cl.Headless) {
#ifdef __EMSCRIPTEN__
        // The page's loop owns the frames; replays and recordings are a desktop tool.
        return RunWindowed(cl, owner, std::move(scenario), nullptr);
#else
        return finish(RunWindowed(cl, owner, std::move(scenario), replay));
#endif
    }
    std::optional<ScenarioRunner> runner;
    if (scenario) {
        runner.emplace(std::move(*scenario));
    }

    const double delta = Engine::HeadlessDelta;
    FrameStats stats;
    if (cl.Stats) {
        stats.Open(*cl.Stats);
    }
    bool showStats = false;
    long frames = 0;
    while (!engine.QuitRequested()) {
        if (LimitReached(cl, engine, frames)) {
            break;
        }
        stats.FrameStart();
        if (runner && !runner->Update()) {
            break;
        }
        if (replay && !replay->BeforeFrame(engine)) {
            break;
        }
        engine.Frame(delta);
        ++frames;
        stats.FrameEnd();
        // Headless runs draw only their screenshots, which show the figures as the window would.
        if (Input::KeyDown(Key::F3)) {
            showStats = !showStats;
        }
        ShowStats(showStats, stats);
        if (replay && !replay->AfterFrame(engine)) {
            break;
        }
        if (!runner && !replay && !cl.Frames && !cl.Seconds && cl.Headless && frames > 60L * 60 * 60) {
            Log::Warning("Headless run stopped after an hour of game time");
            break;
        }
    }
    const int code = finish(Finish(engine, runner));
#ifdef __EMSCRIPTEN__
    Log::Info("Game stopped with exit code " + std::to_string(code));
#endif
    return code;
}

// A fresh folder under the system's temporary folder; empty on failure.
std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) ? std::filesystem::path(buffer.data()) : std::filesystem::path();
}

} // namespace

int RunGame(const CommandLine& given, std::optional<Scenario> scenario) {
    CommandLine cl = given;
    std::optional<ReplayDriver> replay;
    std::filesystem::path replayDir;
    if (cl.Replay) {
        std::string error;
        replay = ReplayDriver::ForReplay(*cl.Replay, &error);
        if (!replay) {
            std::cerr << "flagball: " << error << "\n";
            return 2;
        }
        cl.Seed = replay->Data().Seed;
        cl.Scene = replay->Data().Scene;
        cl.ScreenWidth = replay->Data().ScreenWidth;
        cl.ScreenHeight = replay->Data().ScreenHeight;
        // A replay never touches a player's saves: it plays in a folder of its own, removed afterwards.
        replayDir = MakeTempDir("flagball-replay");
        if (replayDir.empty() || !replay->PrepareDataDir(replayDir, &error)) {
            std::cerr << "flagball: cannot prepare a data directory for the replay: " << error << "\n";
            return 1;
        }
        cl.DataDir = replayDir;
    }
    struct RemoveDir {
        std::filesystem::path Dir;
        ~RemoveDir() {
            std::error_code ec;
            if (!Dir.empty()) {
                std::filesystem::remove_all(Dir, ec);
            }
        }
    } removeReplayDir{replayDir};
    if (!cl.Bot.empty() && cl.Autoplay > 0) {
        std::cerr << "flagball: --autoplay chooses its own bots; leave out --bot\n";
        return 2;
    }
    if (!cl.Bot.empty() && !BotKindFromName(cl.Bot)) {
        std::cerr << "flagball: unknown bot '" << cl.Bot << "' (idle, greedy or cautious)\n";
        return 2;
    }
    EngineOptions options;
    options.DataDir = cl.DataDir ? *cl.DataDir : DataDir::Default();
    options.Headless = cl.Headless;
    options.Seed = cl.Seed;
    options.Now = cl.Now;
    options.Offline = cl.Offline;
    if (!cl.Ads.empty() && !ParseAdProfile(cl.Ads)) {
        std::cerr << "flagball: unknown ad profile '" << cl.Ads
                  << "' (fill, no-fill, slow, flaky or cancel)\n";
        return 2;
    }
    options.AdProfile = cl.Ads;
    // The folder is checked and locked before anything reads or writes in it.
    std::error_code ec;
    const auto status = std::filesystem::status(options.DataDir, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        std::cerr << "flagball: the data directory " << options.DataDir.string() << " is not a folder\n";
        return 2;
    }
    std::filesystem::create_directories(options.DataDir, ec);
    DataDirLock lock;
    std::string lockError;
    switch (lock.Acquire(options.DataDir, &lockError)) {
    case DataDirLock::Result::Locked:
        break;
    case DataDirLock::Result::InUse:
        std::cerr << "flagball: the data directory " << options.DataDir.string()
                  << " is in use by another running game; close it or pick another --data-dir\n";
        return 2;
    case DataDirLock::Result::Refused:
        std::cerr << "flagball: the data directory " << options.DataDir.string()
                  << " cannot be locked: " << lockError << "; remove it or pick another --data-dir\n";
        return 2;
    case DataDirLock::Result::Unavailable:
        // Nothing else would work in such a folder either; the run goes on and reports what fails.
        std::cerr << "flagball: could not lock the data directory (" << lockError << ")\n";
        break;
    }
    if (cl.Record) {
        if (cl.Scene.empty()) {
            cl.Scene = StartScene();
        }
        std::string error;
        replay = ReplayDriver::ForRecord(*cl.Record, cl, options, &error);
        if (!replay) {
            std::cerr << "flagball: " << error << "\n";
            return 2;
        }
    }
    bool saved = true;
    options.StoresClosed = [&saved](bool ok) { saved = ok; };
    int code = RunEngine(cl, std::move(scenario), options, replay ? &*replay : nullptr);
    // Progress the player believes kept must not vanish silently: a run whose last changes never reached
    // the disk fails, whatever else it did.
    if (!saved) {
        std::cerr << "flagball: the last changes could not be saved in " << options.DataDir.string() << "\n";
        return code != 0 ? code : 1;
    }
    if (const int failed = OutputFile::FailedOutputs(); failed > 0) {
        std::cerr << "flagball: " << failed << (failed == 1 ? " output file" : " output files")
                  << " could not be written (see the log)\n";
        return code != 0 ? code : 1;
    }
    return code;
}

} // namespace fb
