#pragma once
// Replay files: everything a run needs to play again exactly. A small, versioned, line-based text:
//
//   flagball-replay 1
//   version 0.1.0
//   seed 7
//   scene Gameplay
//   screen 1080 1920
//   store settings.json {\n    "Level": ...}        (the file as it was at the start, escaped; "-": none)
//   meta level 3                                    (what the game says it played, checked on replay)
//   input 61 50 down 540.5 960
//   input 64 52 up 540.5 960                        (frame, physics step, event)
//   input 90 75 exec Level 3                        (a command run before that frame)
//   end 3600 15823421234                            (last frame and the state hash there)
//   check 2779fe1a                                  (checksum of every line above)
//
// Frames are fixed 1/60 s frames on both sides. A damaged, edited or truncated file is refused with
// the line that is wrong.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"

namespace fb {

struct ReplayInput {
    std::uint64_t Frame = 0;       // the frame in which the event takes effect
    std::uint64_t PhysicsStep = 0; // physics steps done when it took effect (a check, not a clock)
    InputEvent Event;
    // A console command run between frames (a scenario's "exec"), instead of an event.
    std::string Command;
};

struct Replay {
    static constexpr int FormatVersion = 1;
    std::string GameVersion;
    std::uint64_t Seed = 0;
    std::string Scene;
    int ScreenWidth = 1080, ScreenHeight = 1920;
    // Store file name -> content at the start; nullopt: the file did not exist.
    std::map<std::string, std::optional<std::string>> Stores;
    // What the game reports of the run (level, stage, balance...), compared on replay.
    std::map<std::string, std::string> Meta;
    std::vector<ReplayInput> Inputs;
    std::uint64_t EndFrame = 0;
    std::string EndHash;

    std::string Write() const;
    bool Save(const std::filesystem::path& file, std::string* error) const;
};

struct ReplayError {
    int Line = 0;
    std::string Message;
};

std::optional<Replay> ParseReplay(const std::string& text, ReplayError* error);
std::optional<Replay> LoadReplay(const std::filesystem::path& file, ReplayError* error);

} // namespace fb
