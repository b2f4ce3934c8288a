#include "app/ReplayDriver.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Application.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Commands.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/runtime/Engine.hpp"
#include "engine/storage/DataDir.hpp"
#include "game/battle/BattleRecord.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

namespace {
// The stores a battle starts from; everything else in a data directory (logs, analytics) is output.
const char* const RecordedStores[] = {Stores::SettingsFileName, Stores::SaveFileName};
} // namespace

std::optional<ReplayDriver> ReplayDriver::ForRecord(const std::filesystem::path& file, const CommandLine& cl,
                                                    const EngineOptions& options, std::string* error) {
    ReplayDriver driver(Mode::Record, file);
    Replay& r = driver._replay;
    r.GameVersion = Application::Version();
    if (!options.Seed) {
        *error = "--record needs --seed, so the replay can draw the same numbers";
        return std::nullopt;
    }
    r.Seed = *options.Seed;
    r.Scene = cl.Scene;
    if (cl.ScreenWidth && cl.ScreenHeight) {
        r.ScreenWidth = *cl.ScreenWidth;
        r.ScreenHeight = *cl.ScreenHeight;
    }
    for (const char* name : RecordedStores) {
        std::filesystem::path path = options.DataDir / name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            r.Stores[name] = std::nullopt;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        r.Stores[name] = text.str();
    }
    return driver;
}

std::optional<ReplayDriver> ReplayDriver::ForReplay(const std::filesystem::path& file, std::string* error) {
    ReplayError perr;
    std::optional<Replay> replay = LoadReplay(file, &perr);
    if (!replay) {
        *error = file.string() + (perr.Line > 0 ? ":" + std::to_string(perr.Line) : "") + ": " + perr.Message;
        return std::nullopt;
    }
    if (replay->GameVersion != Application::Version()) {
        *error = file.string() + ":2: recorded with version " + replay->GameVersion + ", this game is " +
                 Application::Version();
        return std::nullopt;
    }
    ReplayDriver driver(Mode::Play, file);
    driver._replay = std::move(*replay);
    return driver;
}

bool ReplayDriver::PrepareDataDir(const std::filesystem::path& dir, std::string* error) const {
    for (const auto& [name, content] : _replay.Stores) {
        if (content && !WriteFileAtomic(dir / name, *content, error)) {
            return false;
        }
    }
    return true;
}

void ReplayDriver::Attach(Engine& engine) {
    if (_mode == Mode::Record) {
        Input::SetAppliedListener([this, &engine](const InputEvent& event) {
            // Applied at the start of the coming frame, before the frame counter moves.
            _replay.Inputs.push_back(
                {engine.Time().Frame + 1, engine.GetWorld().PhysicsStepCount(), event, {}});
        });
        // Commands run between frames (a scenario's steps) are part of the input; those run inside a
        // frame come from input already recorded (the console overlay's keys).
        Commands::SetExecutedListener([this, &engine](std::string_view line) {
            if (!_inFrame) {
                // Filled in place: GCC 12 at -O3 takes a moved-from temporary's empty event text for
                // an uninitialised one.
                ReplayInput& input = _replay.Inputs.emplace_back();
                input.Frame = engine.Time().Frame + 1;
                input.PhysicsStep = engine.GetWorld().PhysicsStepCount();
                input.Command = line;
            }
        });
    } else {
        Input::SetLiveInputBlocked(true);
    }
}

bool ReplayDriver::BeforeFrame(Engine& engine) {
    if (_mode == Mode::Record) {
        _inFrame = true;
        return true;
    }
    std::uint64_t frame = engine.Time().Frame + 1;
    if (frame > _replay.EndFrame) {
        return false;
    }
    while (_next < _replay.Inputs.size() && _replay.Inputs[_next].Frame <= frame) {
        const ReplayInput& input = _replay.Inputs[_next++];
        if (!input.Command.empty()) {
            Commands::Execute(input.Command);
        } else {
            Input::InjectEvent(input.Event);
        }
    }
    return true;
}

bool ReplayDriver::AfterFrame(Engine& engine) {
    _inFrame = false;
    if (_identitySeen) {
        return true;
    }
    GameManager* manager = engine.GetWorld().FindObjectOfType<GameManager>();
    if (!manager) {
        return true;
    }
    _identitySeen = true;
    std::map<std::string, std::string> identity = BattleIdentity(*manager);
    if (_mode == Mode::Record) {
        _replay.Meta = std::move(identity);
        return true;
    }
    for (const auto& [key, recorded] : _replay.Meta) {
        auto it = identity.find(key);
        std::string now = it == identity.end() ? "nothing" : it->second;
        if (now != recorded) {
            _mismatch = "recorded " + key + " '" + recorded + "', this game plays '" + now + "'";
            return false;
        }
    }
    return true;
}

std::string ReplayDriver::StateHash(Engine& engine) const {
    GameManager* manager = engine.GetWorld().FindObjectOfType<GameManager>();
    return manager ? std::to_string(BattleStateHash(*manager)) : "no-battle";
}

int ReplayDriver::Finish(Engine& engine) {
    Input::SetAppliedListener(nullptr);
    Commands::SetExecutedListener(nullptr);
    Input::SetLiveInputBlocked(false);
    if (_mode == Mode::Record) {
        _replay.EndFrame = engine.Time().Frame;
        _replay.EndHash = StateHash(engine);
        std::string error;
        if (!_replay.Save(_file, &error)) {
            std::cerr << "flagball: the replay could not be written to " << _file.string() << ": " << error
                      << "\n";
            return 1;
        }
        Log::Info("Replay recorded: " + _file.string() + ", " + std::to_string(_replay.Inputs.size()) +
                  " inputs over " + std::to_string(_replay.EndFrame) + " frames, state " + _replay.EndHash);
        return 0;
    }
    if (!_mismatch.empty()) {
        std::cerr << "flagball: " << _file.string() << " does not match this game: " << _mismatch << "\n";
        return 2;
    }
    if (engine.Time().Frame != _replay.EndFrame) {
        std::cerr << "flagball: the replay stopped at frame " << engine.Time().Frame << " of "
                  << _replay.EndFrame << "\n";
        return 1;
    }
    std::string hash = StateHash(engine);
    if (hash != _replay.EndHash) {
        std::cerr << "flagball: the replay diverged: at frame " << _replay.EndFrame
                  << " the recorded state is " << _replay.EndHash << ", the replayed one " << hash << "\n";
        return 1;
    }
    Log::Info("Replay matched: frame " + std::to_string(_replay.EndFrame) + ", state " + hash);
    return 0;
}

} // namespace fb
