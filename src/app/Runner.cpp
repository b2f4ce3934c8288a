#include "app/Runner.hpp"

#include <iostream>

#include "engine/DataDir.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/scenes/GameScenes.hpp"

namespace fb {

namespace {

void ApplyScreen(const CommandLine& cl, ScreenState& screen) {
    if (cl.ScreenWidth) {
        screen.Width = *cl.ScreenWidth;
        screen.Height = *cl.ScreenHeight;
    }
    if (cl.Dpi) {
        screen.Dpi = *cl.Dpi;
    }
    if (cl.SafeArea) {
        screen.SafeArea = *cl.SafeArea;
        screen.SafeAreaOverridden = true;
    }
}

} // namespace

int RunGame(const CommandLine& cl, std::optional<Scenario> scenario) {
    EngineOptions options;
    options.DataDir = cl.DataDir ? *cl.DataDir : DataDir::Default();
    options.Headless = cl.Headless;
    options.Seed = cl.Seed;
    options.Now = cl.Now;
    options.Offline = cl.Offline;
    Engine engine(options);
    ApplyScreen(cl, engine.Screen());
    Log::Info("Data directory: " + options.DataDir.string());

    World& world = engine.GetWorld();
    RegisterGameScenes(world);
    std::string first = cl.Scene.empty() ? StartScene() : cl.Scene;
    if (!world.HasScene(first)) {
        std::cerr << "flagball: unknown scene '" << first << "'\n";
        return 2;
    }
    world.LoadSceneNow(first);

    std::optional<ScenarioRunner> runner;
    if (scenario) {
        runner.emplace(std::move(*scenario));
    }

    const double delta = Engine::HeadlessDelta;
    long frames = 0;
    while (!engine.QuitRequested()) {
        if (cl.Frames && frames >= *cl.Frames) {
            break;
        }
        if (cl.Seconds && engine.Time().GameTime + 1e-9 >= *cl.Seconds) {
            break;
        }
        if (runner && !runner->Update()) {
            break;
        }
        engine.Frame(delta);
        ++frames;
        if (!runner && !cl.Frames && !cl.Seconds && cl.Headless && frames > 60L * 60 * 60) {
            Log::Warning("Headless run stopped after an hour of game time");
            break;
        }
    }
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

} // namespace fb
