#pragma once
// Replay files: everything a run needs to play again exactly. A small, versioned, line-based text:
//
//   flagball-replay 2
//   version 0.1.0
//   seed 7
//   scene Gameplay
//   screen 540 960 220                              (the surface at the start: pixels and density)
//   store settings.json {\n    "Level": ...}        (the file as it was at the start, escaped; "-": none)
//   meta level 3                                    (what the game says it played, checked on replay)
//   input 61 50 down 0.5 0.25
//   input 64 52 up 0.75 0.25                        (frame, physics step, event; a pointer's place is a
//                                                    share of the surface's width and height from its
//                                                    bottom-left corner, so it means the same on any)
//   input 90 75 exec Level 3                        (a command run before that frame)
//   resize 200 600 1067                             (the surface's size from that frame on)
//   command 64 send 3 to 9 at 52                    (the battle command the input gave in that frame)
//   hash 120 4234234                                (the battle's state after that frame, every second)
//   end 3600 15823421234                            (last frame and the state hash there)
//   check 2779fe1a                                  (checksum of every line above)
//
// Frames are fixed 1/60 s frames on both sides. Lines may end in CRLF. Format 1 files (pointer places in
// pixels of the screen line, no density, resizes, commands or hashes) are read as well. A damaged, edited or
// truncated file is refused with the line that is wrong.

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
    // A pointer event's Position is left unset: its place is X and Y.
    InputEvent Event;
    // A pointer event's place as a share of the surface's width and height, from the bottom-left.
    double X = 0, Y = 0;
    // A console command run between frames (a scenario's "exec"), instead of an event.
    std::string Command;
};

struct ReplayResize {
    std::uint64_t Frame = 0; // the first frame at the new size
    int Width = 0, Height = 0;
};

// A battle command (the game's text form), given during a frame.
struct ReplayCommand {
    std::uint64_t Frame = 0;
    std::string Text;
    int Line = 0; // where the file has it, for messages
};

struct Replay {
    static constexpr int FormatVersion = 2;
    // What a replay may hold: a file beyond this is refused unread; a replay plays at most four hours.
    static constexpr std::size_t MaxBytes = 32u * 1024 * 1024;
    static constexpr std::uint64_t MaxFrames = 60ull * 60 * 60 * 4;
    int Format = FormatVersion; // of the file read
    std::string GameVersion;
    std::uint64_t Seed = 0;
    std::string Scene;
    int ScreenWidth = 1080, ScreenHeight = 1920;
    float Dpi = 0; // 0: not recorded
    // Store file name -> content at the start; nullopt: the file did not exist.
    std::map<std::string, std::optional<std::string>> Stores;
    // What the game reports of the run (level, stage, balance...), compared on replay.
    std::map<std::string, std::string> Meta;
    std::vector<ReplayInput> Inputs;
    std::vector<ReplayResize> Resizes;
    std::vector<ReplayCommand> Commands;
    // Frame -> the battle's state hash after it.
    std::map<std::uint64_t, std::string> Hashes;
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
