#pragma once
// One online match as every machine plays it: a battle in an engine of its own, stepped frame by frame
// at the fixed headless delta, with each fraction's commands given just before the frame they are
// stamped for. Machines that start from the same setup and give the same commands at the same frames
// end in the same state; the server plays one as the judge, each client plays one for its player.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scenario/Replay.hpp"
#include "game/battle/BattleCommand.hpp"

namespace fb {

class Engine;
class GameManager;
struct BattleData;

struct MatchSetup {
    std::uint64_t Seed = 1;
    int Humans = 2;
    // The 0-based level whose stage and balance the match plays.
    int Level = 3;
    // The fraction this machine plays; -1 on the server.
    int LocalFraction = -1;
};

class LockstepMatch {
public:
    LockstepMatch(const MatchSetup& setup, const BattleData& data);
    ~LockstepMatch();
    LockstepMatch(const LockstepMatch&) = delete;
    LockstepMatch& operator=(const LockstepMatch&) = delete;

    // Frames run so far; the next frame to run has this number.
    std::uint64_t Frame() const { return _frame; }
    // Gives the fraction's command just before frame `frame` runs (the next frame when that one has run).
    void Schedule(std::uint64_t frame, int fraction, BattleCommand command);
    // Hands a human's fraction to a computer from frame `frame` on (a player who left for good).
    void HandOver(std::uint64_t frame, int fraction);
    // One input as the server logs and relays it: "F send 3 5 to 9 at 1200" (fraction F's command for
    // frame 1200) or "F computer at 1200" (fraction F played by a computer from then on). Schedules it;
    // false for anything else.
    bool Give(std::string_view input);
    static std::string InputText(int fraction, const BattleCommand& command);
    static std::string HandOverText(int fraction, std::uint64_t frame);
    // Runs frames until `frame` of them have run.
    void RunTo(std::uint64_t frame);

    // Whether every sending node of the command is one of the battle's and held by the fraction now.
    bool Holds(int fraction, const BattleCommand& command) const;
    // The battle's state hash (every node's owner and count, and whether it has ended).
    std::uint64_t Hash() const;
    int NodeCount() const;
    bool Ended() const;
    // The side left at the end; GameManager::NoWinner before it or when no human is left.
    int Winner() const;
    double GameSeconds() const;
    // A simple player for headless clients and tests: the fraction's nodes of 15 units or more sent to
    // the weakest node it does not hold, as one command; none when there is nothing to send.
    std::vector<BattleCommand> SimpleMoves(int fraction) const;

    const MatchSetup& Setup() const { return _setup; }

    // The match so far as a replay: its setup, every command given with its fraction and frame, the
    // state hash every second, and the end at the frames run. Played back offline by PlayReplay.
    Replay ToReplay() const;
    // Plays an online match's replay headless and checks it ends in its recorded state; writes what it
    // found on `out` and returns the exit code (0 matched, 1 diverged or unreadable).
    static int PlayReplay(const Replay& replay, std::ostream& out);
    static constexpr const char* ReplayScene = "Online";

private:
    MatchSetup _setup;
    std::unique_ptr<Engine> _engine;
    GameManager* _manager = nullptr;
    std::uint64_t _frame = 0;
    struct Due {
        int Fraction = 0;
        std::optional<BattleCommand> Command; // none: the fraction goes to a computer
    };
    std::multimap<std::uint64_t, Due> _due;
    std::vector<ReplayCommand> _given;
    std::map<std::uint64_t, std::uint64_t> _hashes;
};

} // namespace fb
