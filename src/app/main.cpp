// Flagball: start-up, the command line, and the frame loop (windowed or headless).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.hpp"
#ifndef __EMSCRIPTEN__
#include "engine/scenario/Replay.hpp"
#include "online/HeadlessClient.hpp"
#include "online/LockstepMatch.hpp"
#endif
#include "engine/core/Application.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scenario/Scenario.hpp"
#include "engine/storage/DataDir.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = fb::CommandLine::Parse(args, &error);
    if (!cl) {
        std::cerr << "flagball: " << error << "\n" << fb::CommandLine::Usage();
        return 2;
    }
    if (cl->Help) {
        std::cout << fb::CommandLine::Usage();
        return 0;
    }
#ifndef __EMSCRIPTEN__
    if (cl->Connect) {
        fb::ClientOptions options{
            .TrustedCertificates = cl->Trust, .Record = cl->Record, .Room = cl->Room, .DataDir = cl->DataDir};
        std::istringstream addresses(*cl->Connect);
        for (std::string address; std::getline(addresses, address, ',');) {
            options.Addresses.push_back(address);
        }
        return fb::RunHeadlessClient(options);
    }
    // An online match's replay plays headless, without the game around it.
    if (cl->Replay) {
        if (std::optional<fb::Replay> replay = fb::LoadReplay(*cl->Replay, nullptr);
            replay && replay->Scene == fb::LockstepMatch::ReplayScene) {
            return fb::LockstepMatch::PlayReplay(*replay, std::cout);
        }
    }
#endif
    if (cl->Version) {
        // The same text as the menu's version line.
        std::cout << "Flagball v" << fb::Application::Version() << "\n";
        return 0;
    }

    // A scenario is parsed whole before anything runs, so a typo costs no time.
    std::optional<fb::Scenario> scenario;
    if (cl->Script) {
        // A folder or a pipe would read as nothing or block for ever; only a plain file is a scenario.
        std::optional<std::string> text = fb::ReadScenarioFile(*cl->Script);
        if (!text) {
            std::cerr << "flagball: the scenario " << cl->Script->string()
                      << " is not a regular file or cannot be read\n";
            return 2;
        }
        fb::ScenarioError perr;
        scenario = fb::ParseScenario(*text, cl->Script->string(), &perr);
        if (!scenario) {
            std::cerr << fb::Log::Escape(perr.File + ":" + std::to_string(perr.Line) + ": " + perr.Message)
                      << "\n";
            return 2;
        }
        // Made absolute now, so the screenshots land in one folder whatever the working directory.
        std::error_code ec;
        std::filesystem::path out =
            cl->Output ? *cl->Output : (cl->DataDir ? *cl->DataDir : fb::DataDir::Default()) / "screenshots";
        scenario->OutputDir = std::filesystem::absolute(out, ec);
        if (ec) {
            scenario->OutputDir = out;
        }
    }

#ifndef __EMSCRIPTEN__
    if (!cl->Headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            std::cerr << "flagball: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                         "Run it headless instead, for example:\n"
                         "  flagball --headless --scene Gameplay --seconds 120\n"
                         "or under a virtual display: xvfb-run -a flagball\n";
            return 1;
        }
    }
#endif
    return fb::RunGame(*cl, std::move(scenario));
}
