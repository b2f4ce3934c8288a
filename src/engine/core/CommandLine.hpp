#pragma once
// The game's command line.
//
//   flagball [--data-dir DIR] [--headless] [--seed N] [--now ISO-8601] [--frames N | --seconds S]
//            [--scene NAME] [--script FILE] [--output DIR] [--offline] [--screen WxH] [--dpi N]
//            [--safe-area X,Y,W,H] [--ads PROFILE] [--console] [--bot NAME] [--level N]
//            [--autoplay SESSIONS] [--record FILE | --replay FILE [--commands-only]]
//            [--timeline FILE.png] [--stats FILE] [--version] [--help]

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/core/Math.hpp"

namespace fb {

struct CommandLine {
    std::optional<std::filesystem::path> DataDir;
    bool Headless = false;
    std::optional<std::uint64_t> Seed;
    std::optional<DateTime> Now;
    std::optional<long> Frames;
    std::optional<double> Seconds;
    std::string Scene;
    std::optional<std::filesystem::path> Script;
    // Where the scenario's relative screenshot names go; unset: the data directory's screenshots/.
    std::optional<std::filesystem::path> Output;
    bool Offline = false;
    std::string Ads; // simulated ad network profile; empty: the default
    std::optional<int> ScreenWidth, ScreenHeight;
    std::optional<float> Dpi;
    std::optional<Rect> SafeArea;
    bool Help = false;
    // The developer console overlay (always on in debug builds).
    bool Console = false;
    // A player bot plays the player's side of every battle ("idle", "greedy", "cautious").
    std::string Bot;
    // Every battle of the run plays this level (counted from 1, as the game shows it) instead of the
    // stored one, which is not written for it.
    std::optional<int> Level;
    // Sessions played the way a player moves through the game (soaks); 0: off.
    int Autoplay = 0;
    // The levels played in order by the --bot as a player would, with this policy (the balance lab's
    // campaign); empty: off. The game reads the policy.
    std::string Campaign;
    // Records the run's input and starting stores to a replay file, or plays one back.
    std::optional<std::filesystem::path> Record;
    // Frame timing per second of the run, as comma-separated lines.
    std::optional<std::filesystem::path> Stats;
    std::optional<std::filesystem::path> Replay;
    // Joins an online match on a server ("host:port") and plays it headless.
    std::optional<std::string> Connect;
    // With --connect: "new:N" opens a private room for N players, a room's code joins it.
    std::string Room;
    // With --connect to a wss:// address: the certificates trusted (PEM) instead of the system's.
    std::optional<std::filesystem::path> Trust;
    // The replay gives the battle its recorded commands instead of the pointer's input.
    bool CommandsOnly = false;
    // A picture of each battle's timeline, written when the stage ends.
    std::optional<std::filesystem::path> Timeline;
    // The language to show instead of the chosen or the system's one; empty: those.
    std::string Language;
    bool Version = false;

    // Parses argv (without the program name); nullopt with a message on a bad or unknown option.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};

} // namespace fb
