/*
 * Records a run into a replay file, or plays one back and checks that the game behaves the same.
 * ForRecord or ForReplay builds the driver, Attach installs its listeners, BeforeFrame and
 * AfterFrame enclose each engine frame, and Finish removes the listeners and gives the exit code.
 * Recording appends to the replay data; playback walks the same lists with indexes that only move
 * forward. The first difference in commands or state is kept and ends the playback.
 */
#include "app/ReplayDriver.hpp"

#include <algorithm>
#include <cstdio>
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
#include "game/battle/BattleCommand.hpp"
#include "game/battle/BattleRecord.hpp"
#include "game/battle/GameManager.hpp"
#include "game/battle/PlayerCommands.hpp"

namespace fb {

namespace {
// The stores a battle starts from; everything else in a data directory (logs, analytics) is output.
const char* const RecordedStores[] = {Stores::SettingsFileName, Stores::SaveFileName};

// The battle's state is kept once a second of fixed frames.
constexpr std::uint64_t HashEvery = 60;

// A refusal names what the file holds, which may be any bytes: they reach the terminal escaped.
void Refuse(const std::string& message) {
    std::cerr << "flagball: " << Log::Escape(message) << "\n";
}

// The kinds whose position is stored as a fraction of the surface. Playback scales them back to
// pixels and leaves them out when only battle commands are replayed; other kinds are injected
// unchanged.
bool IsPointer(InputKind kind) {
    return kind == InputKind::Down || kind == InputKind::Move || kind == InputKind::Up ||
           kind == InputKind::Cancel || kind == InputKind::Zoom;
}
} // namespace

// Copies the stores as they are now, so it has to run before the game changes them.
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
            // An absent store is kept as no value, which differs from an empty file:
            // PrepareDataDir writes the empty file but skips the absent one.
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

// Refuses an unusable file before the game starts, with the file name and, where known, the line
// at fault.
std::optional<ReplayDriver> ReplayDriver::ForReplay(const std::filesystem::path& file, bool commandsOnly,
                                                    std::string* error) {
    ReplayError perr;
    std::optional<Replay> replay = LoadReplay(file, &perr);
    if (!replay) {
        *error = file.string() + (perr.Line > 0 ? ":" + std::to_string(perr.Line) : "") + ": " + perr.Message;
        return std::nullopt;
    }
    // The versions must be equal as text; a newer game does not accept an older recording.
    if (replay->GameVersion != Application::Version()) {
        *error = file.string() + ":2: recorded with version " + replay->GameVersion + ", this game is " +
                 Application::Version();
        return std::nullopt;
    }
    for (const ReplayCommand& command : replay->Commands) {
        // Every command is parsed here once, which lets Attach dereference the parse result
        // without a check.
        if (!BattleCommand::Parse(command.Text)) {
            *error = file.string() + ":" + std::to_string(command.Line) + ": not a battle command";
            return std::nullopt;
        }
    }
    if (commandsOnly && replay->Format < 2) {
        *error = file.string() + ":1: a format 1 replay holds no battle commands";
        return std::nullopt;
    }
    ReplayDriver driver(Mode::Play, file);
    driver._replay = std::move(*replay);
    driver._commandsOnly = commandsOnly;
    return driver;
}

// Writes the recorded stores into dir but deletes nothing, so a store recorded as absent is absent
// only if dir did not hold one already.
bool ReplayDriver::PrepareDataDir(const std::filesystem::path& dir, std::string* error) const {
    for (const auto& [name, content] : _replay.Stores) {
        if (content && !WriteFileAtomic(dir / name, *content, error)) {
            return false;
        }
    }
    return true;
}

// The listeners keep this driver's address and a reference to the engine. The driver must
// therefore stay where it is, and the engine alive, until Finish removes them.
void ReplayDriver::Attach(Engine& engine) {
    if (_mode == Mode::Record) {
        Input::SetAppliedListener([this, &engine](const InputEvent& event) {
            // Applied at the start of the coming frame, before the frame counter moves.
            // Filled in place, as below.
            ReplayInput& input = _replay.Inputs.emplace_back();
            // With the counter at 41 the event is stored for frame 42, the same number BeforeFrame
            // computes when it plays the event back.
            input.Frame = engine.Time().Frame + 1;
            input.PhysicsStep = engine.GetWorld().PhysicsStepCount();
            input.Event = event;
            if (IsPointer(event.Kind)) {
                const ScreenState& screen = engine.Screen();
                // Fractions make the recording independent of the window size: x = 540 on a
                // surface 1080 wide is stored as 0.5 and played at 360 on one 720 wide. The pixel
                // position is then cleared, so only the fraction remains.
                input.X = double(event.Position.x) / screen.Width;
                input.Y = double(event.Position.y) / screen.Height;
                input.Event.Position = {};
            }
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
        PlayerCommands::Current().Given = [this, &engine](const BattleCommand& command) {
            // The counter is taken as it stands, without the plus one used for inputs, because
            // CommandGiven compares against the same reading.
            _replay.Commands.push_back({engine.Time().Frame, command.ToText(), 0});
        };
        return;
    }
    // Real input would mix with the recorded events and make the run differ from its recording.
    Input::SetLiveInputBlocked(true);
    FollowSurface(engine);
    PlayerCommands& commands = PlayerCommands::Current();
    commands.Given = [this, &engine](const BattleCommand& command) {
        CommandGiven(engine, command.ToText());
    };
    if (_commandsOnly) {
        // In this mode BeforeFrame drops the pointer events, so the recorded commands are queued
        // for their frames instead.
        for (const ReplayCommand& command : _replay.Commands) {
            commands.Queue(command.Frame, *BattleCommand::Parse(command.Text)); // checked by ForReplay
        }
    }
}

void ReplayDriver::FollowSurface(Engine& engine) const {
    // The density scales with the surface, as --screen sets it for a phone of that size, so a window of
    // another size than the recording's lays the game out in the same proportions (the banner's share).
    ScreenState& screen = engine.Screen();
    // _nextResize counts the resizes already passed, so the size in force is the entry before it,
    // or the starting size when there is none yet.
    const ReplayResize recorded = _nextResize > 0
                                      ? _replay.Resizes[_nextResize - 1]
                                      : ReplayResize{0, _replay.ScreenWidth, _replay.ScreenHeight};
    if (_replay.Dpi > 0) {
        // The shorter sides are compared, so turning the surface does not change the density. A
        // recording of 1080 by 1920 at 420 dpi, played in a window of 540 by 960, gives 420 * 540
        // / 1080 = 210.
        screen.Dpi = _replay.Dpi * float(std::min(screen.Width, screen.Height)) /
                     float(std::min(recorded.Width, recorded.Height));
        screen.DpiOverridden = true;
    }
}

// Compares the commands by position: the next one given must equal the next one recorded in both
// frame and text, so an extra, changed or late command is noticed at once.
void ReplayDriver::CommandGiven(Engine& engine, const std::string& text) {
    // Format 1 files kept no commands to compare with.
    if (_replay.Format < 2 || !_divergence.empty()) {
        return;
    }
    const std::uint64_t frame = engine.Time().Frame;
    if (_nextCommand >= _replay.Commands.size()) {
        Diverged(frame, "the battle was given '" + text + "', the recording had no more commands");
        return;
    }
    const ReplayCommand& recorded = _replay.Commands[_nextCommand++];
    if (recorded.Frame != frame || recorded.Text != text) {
        Diverged(frame, "the battle was given '" + text + "', the recording had '" + recorded.Text +
                            "' in frame " + std::to_string(recorded.Frame));
    }
}

// Keeps only the first difference, since later ones tend to follow from it. Frame 90 is reported
// as 1.50 s.
void ReplayDriver::Diverged(std::uint64_t frame, std::string what) {
    if (_divergence.empty()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", double(frame) * Engine::HeadlessDelta);
        _divergence = "the replay diverged in frame " + std::to_string(frame) + " (" + seconds +
                      " s into the run): " + std::move(what);
    }
}

bool ReplayDriver::BeforeFrame(Engine& engine) {
    ScreenState& screen = engine.Screen();
    std::uint64_t frame = engine.Time().Frame + 1;
    if (_mode == Mode::Record) {
        // Stays set until AfterFrame; commands executed in between are not recorded, as replaying
        // the input brings them about again.
        _inFrame = true;
        // The surface as the first frame has it (a window has opened by now), then each change of size.
        if (!_screenSeen) {
            _screenSeen = true;
            _replay.ScreenWidth = screen.Width;
            _replay.ScreenHeight = screen.Height;
            _replay.Dpi = screen.Dpi;
        } else {
            const ReplayResize last = _replay.Resizes.empty()
                                          ? ReplayResize{0, _replay.ScreenWidth, _replay.ScreenHeight}
                                          : _replay.Resizes.back();
            // Compared with the last size stored, so an unchanged surface adds no entry.
            if (screen.Width != last.Width || screen.Height != last.Height) {
                _replay.Resizes.push_back({frame, screen.Width, screen.Height});
            }
        }
        return true;
    }
    // This is the frame about to run. With an EndFrame of 600, frame 600 still runs and the call
    // for 601 ends the playback.
    if (frame > _replay.EndFrame || !_divergence.empty()) {
        return false;
    }
    // A window keeps the size its player gives it; headless, the surface changes as it did.
    for (; _nextResize < _replay.Resizes.size() && _replay.Resizes[_nextResize].Frame <= frame;
         ++_nextResize) {
        // The index moves on in a window too, although the size is not applied there, because
        // FollowSurface needs to know the recorded size.
        if (engine.Options().Headless) {
            screen.Width = _replay.Resizes[_nextResize].Width;
            screen.Height = _replay.Resizes[_nextResize].Height;
            if (!screen.SafeAreaOverridden) {
                screen.SafeArea = {0, 0, float(screen.Width), float(screen.Height)};
            }
        }
    }
    // Runs after the resizes, so the density fits the new surface before any input is injected.
    FollowSurface(engine);
    // Events and commands share one list, which keeps their order within a frame.
    while (_next < _replay.Inputs.size() && _replay.Inputs[_next].Frame <= frame) {
        const ReplayInput& input = _replay.Inputs[_next++];
        if (!input.Command.empty()) {
            Commands::Execute(input.Command);
        } else if (!IsPointer(input.Event.Kind)) {
            Input::InjectEvent(input.Event);
        } else if (!_commandsOnly) {
            InputEvent event = input.Event;
            event.Position = {float(input.X * screen.Width), float(input.Y * screen.Height)};
            Input::InjectEvent(std::move(event));
        }
    }
    return true;
}

bool ReplayDriver::AfterFrame(Engine& engine) {
    _inFrame = false;
    const std::uint64_t frame = engine.Time().Frame;
    if (!_divergence.empty()) {
        return false;
    }
    // Only a command from an earlier frame counts as missing here. One recorded for the current
    // frame is caught after the next frame, or by Finish when this is the last.
    if (_mode == Mode::Play && _replay.Format >= 2 && _nextCommand < _replay.Commands.size() &&
        _replay.Commands[_nextCommand].Frame < frame) {
        const ReplayCommand& missing = _replay.Commands[_nextCommand];
        Diverged(missing.Frame, "the recording gave '" + missing.Text + "', the replay did not");
        return false;
    }
    // Once the identity has been handled, the search for the battle and the hashing are done only
    // at frames 60, 120, 180 and so on.
    if (_identitySeen && frame % HashEvery != 0) {
        return true;
    }
    GameManager* manager = engine.GetWorld().FindObjectOfType<GameManager>();
    if (!manager) {
        return true;
    }
    if (frame % HashEvery == 0) {
        const std::string hash = std::to_string(BattleStateHash(*manager));
        if (_mode == Mode::Record) {
            _replay.Hashes[frame] = hash;
        } else if (auto it = _replay.Hashes.find(frame); it != _replay.Hashes.end() && it->second != hash) {
            // A frame without a recorded hash is not compared; a differing hash narrows the
            // divergence down to the last second or so.
            Diverged(frame, "the recorded state is " + it->second + ", the replayed one " + hash);
            return false;
        }
    }
    if (_identitySeen) {
        return true;
    }
    // Set at the first frame that has a battle, so the identity is taken or compared once per run.
    _identitySeen = true;
    std::map<std::string, std::string> identity = BattleIdentity(*manager);
    if (_mode == Mode::Record) {
        _replay.Meta = std::move(identity);
        return true;
    }
    // Only the recorded keys are compared. One that this game lacks reads as "nothing"; one that
    // only this game has is ignored.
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

// The hash as decimal text, or a fixed word without a battle, so runs that end outside a battle
// can still be compared.
std::string ReplayDriver::StateHash(Engine& engine) const {
    GameManager* manager = engine.GetWorld().FindObjectOfType<GameManager>();
    return manager ? std::to_string(BattleStateHash(*manager)) : "no-battle";
}

// Returns 0 for a saved recording or a matching replay, 1 for a failed save, a divergence or an
// early stop, and 2 when the battle's identity differs from the recorded one.
int ReplayDriver::Finish(Engine& engine) {
    // The listeners go first, on every path, because they point into this driver.
    Input::SetAppliedListener(nullptr);
    Commands::SetExecutedListener(nullptr);
    Input::SetLiveInputBlocked(false);
    PlayerCommands::Current().Given = nullptr;
    if (_mode == Mode::Record) {
        _replay.EndFrame = engine.Time().Frame;
        _replay.EndHash = StateHash(engine);
        std::string error;
        if (!_replay.Save(_file, &error)) {
            Refuse("the replay could not be written to " + _file.string() + ": " + error);
            return 1;
        }
        Log::Info("Replay recorded: " + _file.string() + ", " + std::to_string(_replay.Inputs.size()) +
                  " inputs over " + std::to_string(_replay.EndFrame) + " frames, state " + _replay.EndHash);
        return 0;
    }
    if (!_mismatch.empty()) {
        Refuse(_file.string() + " does not match this game: " + _mismatch);
        return 2;
    }
    // Checked only when the last frame was reached; a run that stopped earlier naturally has
    // commands left and is reported as stopped instead.
    if (_divergence.empty() && _replay.Format >= 2 && _nextCommand < _replay.Commands.size() &&
        engine.Time().Frame == _replay.EndFrame) {
        const ReplayCommand& missing = _replay.Commands[_nextCommand];
        Diverged(missing.Frame, "the recording gave '" + missing.Text + "', the replay did not");
    }
    if (!_divergence.empty()) {
        Refuse(_divergence);
        return 1;
    }
    if (engine.Time().Frame != _replay.EndFrame) {
        Refuse("the replay stopped at frame " + std::to_string(engine.Time().Frame) + " of " +
               std::to_string(_replay.EndFrame));
        return 1;
    }
    std::string hash = StateHash(engine);
    // The final comparison also covers the frames after the last periodic hash, and format 1
    // files, whose commands are not compared.
    if (hash != _replay.EndHash) {
        Refuse("the replay diverged: at frame " + std::to_string(_replay.EndFrame) +
               " the recorded state is " + _replay.EndHash + ", the replayed one " + hash);
        return 1;
    }
    Log::Info("Replay matched: frame " + std::to_string(_replay.EndFrame) + ", state " + hash);
    return 0;
}

} // namespace fb
