#include "app/Runner.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/AdsCheckScene.hpp"
#include "app/Browser.hpp"
#include "app/GameLoop.hpp"
#include "app/HeadlessDriver.hpp"
#include "app/RenderCheckScene.hpp"
#include "app/ReplayDriver.hpp"
#include "app/WindowDriver.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/scenario/LayoutCheck.hpp"
#include "engine/storage/DataDir.hpp"
#include "engine/storage/OutputFile.hpp"
#include "game/battle/BattleTimeline.hpp"
#include "game/console/Autoplay.hpp"
#include "game/console/CampaignPlayer.hpp"
#include "game/console/PlayerBot.hpp"
#include "game/scenes/GameScenes.hpp"
#include "platform/ads/AdProfile.hpp"
#include "platform/console/DeveloperConsoleView.hpp"

namespace fb {

namespace {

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

// A folder removed with everything in it when this goes (or at Remove()).
struct RemovedDir {
    std::filesystem::path Dir;
    RemovedDir() = default;
    RemovedDir(const RemovedDir&) = delete;
    RemovedDir& operator=(const RemovedDir&) = delete;
    ~RemovedDir() { Remove(); }
    void Remove() {
        std::error_code ec;
        if (!Dir.empty()) {
            std::filesystem::remove_all(Dir, ec);
        }
        Dir.clear();
    }
};

// Everything one run holds, from its checked options to its last frame. A browser page calls each frame
// itself and main() returns before the first one, so a run lives on the heap. Members go in reverse
// order: the loop, the driver, the engine (which closes the stores), the lock, the replay's folder.
struct Run {
    CommandLine Cl;
    std::optional<ReplayDriver> Replay;
    RemovedDir ReplayDir;
    DataDirLock Lock;
    EngineOptions Options;
    bool Saved = true;
    std::unique_ptr<Engine> Game;
    std::unique_ptr<FrameDriver> Driver;
    std::optional<GameLoop> Loop;

    // Builds the engine and the first scene; an exit code when the run cannot start.
    std::optional<int> Start(std::optional<Scenario> scenario);
    // After the last tick: the run's exit code, with the frame driver closed.
    int End() {
        const int code = Loop->Finish();
        Loop.reset();
        Driver->Close();
        return code;
    }
};

std::optional<int> Run::Start(std::optional<Scenario> scenario) {
#ifdef __EMSCRIPTEN__
    Options.LogToFile = false;
    Log::OpenFile(BrowserLogFile);
    ConnectBrowserStorage();
#endif
    Game = std::make_unique<Engine>(Options);
    Engine& engine = *Game;
    // Loading the stores may have moved a damaged file aside.
    SyncBrowserStorage();
    ApplyScreen(Cl, engine.Screen());
    Log::Info("Data directory: " + Options.DataDir.string());
    // The window opens before the first scene is built, so the scene is laid out for its real size.
    if (Cl.Headless) {
        Driver = std::make_unique<HeadlessDriver>();
    } else if (!(Driver = WindowDriver::Open(Cl, engine))) {
        std::cerr << "flagball: the window could not be opened\n";
        return 1;
    }
    if (Replay) {
        Replay->Attach(engine);
    }

    World& world = engine.GetWorld();
    if (Cl.Timeline) {
        BattleTimeline::SetOutputFile(*Cl.Timeline);
    }
    GameSceneOptions sceneOptions;
    if (Cl.Level) {
        sceneOptions.BattleLevel = *Cl.Level - 1;
    }
    sceneOptions.Language = Cl.Language;
    RegisterGameScenes(world, sceneOptions);
    RegisterRenderCheckScene(world);
    RegisterAdsCheckScene(world);
    if (Cl.Headless) {
        // Headless runs are tests and tools: a link the game opens is logged, no browser starts.
        Application::SetUrlLauncher([](const std::string& url) {
            Log::Info("Link opened: " + url);
            return true;
        });
    }
    // Screenshots render off screen, so they work headless as well as in a window.
    ScenarioRunner::SetScreenshotHandler(&Renderer::Screenshot);
    LayoutCheck::InstallScenarioChecks();
    std::string first = Cl.Scene.empty() ? StartScene() : Cl.Scene;
    if (!world.HasScene(first)) {
        std::cerr << "flagball: unknown scene '" << first << "'\n";
        return 2;
    }
    world.LoadSceneNow(first);
#ifndef NDEBUG
    const bool console = true; // developers' builds always have the console
#else
    const bool console = Cl.Console;
#endif
    if (console) {
        DeveloperConsoleView::Create(world);
    }
    if (!Cl.Bot.empty()) {
        PlayerBot::Create(world, *BotKindFromName(Cl.Bot)); // checked by RunGame
    }
    if (Cl.Autoplay > 0) {
        Autoplay::Create(world, {.Sessions = Cl.Autoplay, .Seed = Cl.Seed.value_or(0)});
    }
    if (!Cl.Campaign.empty()) {
        CampaignPlayer::Create(world, *CampaignPolicy::Parse(Cl.Campaign)); // checked by RunGame
    }
    Loop.emplace(Cl, engine, *Driver, std::move(scenario), Replay ? &*Replay : nullptr);
    return std::nullopt;
}

// What a run wrote for its player; in a browser it is offered as downloads.
void OfferDownloads(const CommandLine& cl) {
    for (const auto& file : {cl.Record, cl.Stats}) {
        if (file) {
            OfferDownload(*file);
        }
    }
}

#ifdef __EMSCRIPTEN__
// The run the page calls a frame of, once per animation frame. A page cannot close itself: when the run
// ends its last frame stays on screen and the run stays (its engine and window with it).
std::unique_ptr<Run>& PageRun() {
    static std::unique_ptr<Run> run;
    return run;
}

void PageFrame() {
    Run& run = *PageRun();
    if (run.Loop->Tick()) {
        return;
    }
    emscripten_cancel_main_loop();
    const int code = run.End();
    run.ReplayDir.Remove();
    Log::Info("Game stopped with exit code " + std::to_string(code));
    OfferDownloads(run.Cl);
}
#endif

// A replay stops at SIGINT, SIGTERM or SIGHUP as it would after its last frame, so the folder it plays
// in goes with it.
volatile std::sig_atomic_t g_interrupt = 0;

extern "C" void OnInterrupt(int signal) {
    g_interrupt = signal;
}

void StopAtInterrupts() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, OnInterrupt);
    }
}

constexpr const char* ReplayDirPrefix = "flagball-replay";

// The folders of replays killed outright (SIGKILL, a power cut) under the temporary folder: one of
// ours, a minute old at least (a replay being set up holds no lock yet) and with its lock free.
void RemoveLeftReplayDirs() {
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(ec), ec)) {
        const std::filesystem::path dir = entry.path();
        struct stat info {};
        if (dir.filename().string().rfind(std::string(ReplayDirPrefix) + ".", 0) != 0 ||
            ::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
            now - entry.last_write_time(ec) < std::chrono::minutes(1)) {
            continue;
        }
        DataDirLock lock;
        std::string error;
        if (lock.Acquire(dir, &error) == DataDirLock::Result::Locked) {
            std::filesystem::remove_all(dir, ec);
        }
    }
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
    auto run = std::make_unique<Run>();
    run->Cl = given;
    CommandLine& cl = run->Cl;
    std::optional<ReplayDriver>& replay = run->Replay;
    if (cl.Replay) {
        std::string error;
        replay = ReplayDriver::ForReplay(*cl.Replay, cl.CommandsOnly, &error);
        if (!replay) {
            // The reason quotes the file: escaped like a log line, so no byte of it acts on the terminal.
            std::cerr << "flagball: " << Log::Escape(error) << "\n";
            return 2;
        }
        cl.Seed = replay->Data().Seed;
        cl.Scene = replay->Data().Scene;
        cl.ScreenWidth = replay->Data().ScreenWidth;
        cl.ScreenHeight = replay->Data().ScreenHeight;
        if (replay->Data().Dpi > 0) {
            cl.Dpi = replay->Data().Dpi;
        }
        // A replay never touches a player's saves: it plays in a folder of its own, removed afterwards.
        RemoveLeftReplayDirs();
        StopAtInterrupts();
        run->ReplayDir.Dir = MakeTempDir(ReplayDirPrefix);
        if (run->ReplayDir.Dir.empty() || !replay->PrepareDataDir(run->ReplayDir.Dir, &error)) {
            std::cerr << "flagball: cannot prepare a data directory for the replay: " << Log::Escape(error)
                      << "\n";
            return 1;
        }
        cl.DataDir = run->ReplayDir.Dir;
    }
    if (!cl.Bot.empty() && cl.Autoplay > 0) {
        std::cerr << "flagball: --autoplay chooses its own bots; leave out --bot\n";
        return 2;
    }
    if (!cl.Campaign.empty()) {
        std::string why;
        if (cl.Bot.empty() || cl.Autoplay > 0 || cl.Level || cl.Replay || !cl.Scene.empty()) {
            std::cerr
                << "flagball: --campaign needs a --bot and plays from the start-up through every level: "
                   "leave out --autoplay, --level, --replay and --scene\n";
            return 2;
        }
        if (!CampaignPolicy::Parse(cl.Campaign, &why)) {
            std::cerr << "flagball: --campaign: " << why << "\n";
            return 2;
        }
    }
    if (!cl.Bot.empty() && !BotKindFromName(cl.Bot)) {
        std::cerr << "flagball: unknown bot '" << cl.Bot << "' (idle, casual, greedy, cautious or expert)\n";
        return 2;
    }
    EngineOptions& options = run->Options;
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
    std::string lockError;
    switch (run->Lock.Acquire(options.DataDir, &lockError)) {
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
    options.StoresClosed = [saved = &run->Saved](bool ok) { *saved = ok; };
    if (std::optional<int> refused = run->Start(std::move(scenario))) {
        return *refused;
    }
#ifdef __EMSCRIPTEN__
    if (run->Driver->PageOwnsLoop()) {
        PageRun() = std::move(run);
        emscripten_set_main_loop(PageFrame, 0, 0);
        return 0;
    }
#endif
    while (!g_interrupt && run->Loop->Tick()) {
        run->Driver->WaitForNextFrame();
    }
    int code = run->End();
    if (g_interrupt) {
        std::cerr << "flagball: stopped by signal " << int(g_interrupt) << "\n";
        code = 128 + int(g_interrupt);
    }
#ifdef __EMSCRIPTEN__
    Log::Info("Game stopped with exit code " + std::to_string(code));
#endif
    OfferDownloads(cl);
    // The engine closes the stores as it goes.
    run->Driver.reset();
    run->Game.reset();
    // Progress the player believes kept must not vanish silently: a run whose last changes never reached
    // the disk fails, whatever else it did.
    if (!run->Saved) {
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
