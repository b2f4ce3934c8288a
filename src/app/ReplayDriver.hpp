#pragma once
// --record and --replay: records a run's input with what it started from, or plays a recorded run
// back in a fresh data directory and checks that it ends where the recording did. Both run on fixed
// 1/60 s frames, in a window, headless or in a browser page, so the same input lands on the same frame.
// Pointer places are kept as shares of the surface, so a run recorded on one size plays on another.
// Beside the input the recording keeps the battle commands it gave and the battle's state once a
// second: a replay checks both as it goes and names the frame where it first went another way. With
// --commands-only a replay leaves the pointer's input out and gives the recorded commands instead.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/scenario/Replay.hpp"

namespace fb {

class Engine;
struct CommandLine;
struct EngineOptions;

class ReplayDriver {
public:
    enum class Mode { Record, Play };

    // Reads what the run starts from (the store files of its data directory); nullopt with a message
    // when the recording could not start.
    static std::optional<ReplayDriver> ForRecord(const std::filesystem::path& file, const CommandLine& cl,
                                                 const EngineOptions& options, std::string* error);
    // Loads and checks a replay; nullopt with a message naming the line that is wrong.
    static std::optional<ReplayDriver> ForReplay(const std::filesystem::path& file, bool commandsOnly,
                                                 std::string* error);

    const Replay& Data() const { return _replay; }
    // The replay's data directory is made here, with the recorded store files in it.
    bool PrepareDataDir(const std::filesystem::path& dir, std::string* error) const;

    // Hooks the engine's input (after the engine exists, before the first frame).
    void Attach(Engine& engine);
    // Before each frame: a replay queues the inputs of the coming frame. False once a replay reached
    // its last frame.
    bool BeforeFrame(Engine& engine);
    // After each frame: notes (recording) or checks (replaying) the battle's identity once it exists.
    // False when a replay plays something else than was recorded.
    bool AfterFrame(Engine& engine);
    // Ends the run: writes the recording, or compares the replay's end. Returns the exit code.
    int Finish(Engine& engine);

private:
    ReplayDriver(Mode mode, std::filesystem::path file) : _mode(mode), _file(std::move(file)) {}
    std::string StateHash(Engine& engine) const;
    void FollowSurface(Engine& engine) const;
    void Diverged(std::uint64_t frame, std::string what);
    void CommandGiven(Engine& engine, const std::string& text);

    Mode _mode;
    std::filesystem::path _file;
    Replay _replay;
    bool _commandsOnly = false;
    std::size_t _next = 0, _nextResize = 0, _nextCommand = 0;
    bool _identitySeen = false;
    bool _inFrame = false;
    bool _screenSeen = false;
    std::string _mismatch;
    std::string _divergence;
};

} // namespace fb
