#pragma once
// Plans a computer fraction can play instead of the plain random move, named in the balance records.
// A plan sees what a player sees (the map, the counts, the units in flight), sends through the nodes'
// own send like every move, and draws from the battle's generator, so a seeded battle repeats.
//
// The numbers of the plans are knobs a balance record may set (StrategyKnobs, under the same names);
// a record that sets none plays the defaults below.
//
//   gather    sends from several nodes at once at the node it can take most cheaply.
//   defend    reinforces its node in most danger (units flying at it that would take it, or a stronger
//             hostile neighbour), from its nearest safe nodes; with nothing in danger it presses like
//             `pressure`.
//   ambush    waits; when a player node is emptied by a send it strikes it from several nodes. Meanwhile
//             it only takes neutral nodes.
//   pressure  plays the plain random move, but from PressureStartSeconds on a growing share of its turns
//             (all of them PressureRampSeconds later) strike the player's weakest node with several nodes
//             at once; when it can take none, its full nodes strike anyway: fronts where both sides sit
//             full get moving.
// Every plan, and the plain move when a plan hands its turn to it, opens by growing: for the first
// OpeningGraceSeconds it leaves the player's nodes alone, so a computer that starts near the player does
// not decide the battle before the player has moved.

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace fb {

struct BattleSight;
struct LevelBalanceSave;

enum class AiStrategy { None, Gather, Defend, Ambush, Pressure };

// "" is None; nullopt for an unknown name.
std::optional<AiStrategy> AiStrategyFromName(std::string_view name);
const char* AiStrategyName(AiStrategy strategy);

// What a plan's moves are made of. The defaults are the plans as they have always played.
struct StrategyKnobs {
    // Senders one move gathers at most; `pressure`'s strikes gather PressureSenders.
    int MostSenders = 4;
    int PressureSenders = 6;
    // `pressure` starts striking this long after the computers start, and strikes every turn this much
    // later.
    double PressureStartSeconds = 60;
    double PressureRampSeconds = 180;
    // `ambush`: a player node counts as emptied when it holds this little, or has lost this much since
    // the last turn.
    int EmptiedCount = 3;
    int EmptiedDrop = 10;
    // `defend`: a node helps a threatened one when it holds at least this many.
    int HelperCount = 3;
    // Seconds after the computers start during which no plan sends at the player.
    double OpeningGraceSeconds = 24;

    bool operator==(const StrategyKnobs&) const = default;
};

struct StrategyTurn {
    int Fraction = 1;
    // The player's nodes may be attacked (the same rule as the plain move).
    bool MayHitPlayer = true;
    // Game time since the computers started.
    double Seconds = 0;
    float Aggression = 0;
    float ToPlayerAggression = 0;
    StrategyKnobs Knobs;
};

// One send of a turn: every node of From (places in the sight) sends to Target.
struct StrategySend {
    std::vector<int> From;
    int Target = -1;
};

// What a plan remembers between its turns: the player's counts it saw last.
struct StrategyMemory {
    std::map<int, int> SeenPlayer;
    // Set by a plan that hands this turn to the plain random move.
    bool PlainMove = false;
};

class StrategyPlanner {
public:
    // The default knobs, for the tests that play them.
    static constexpr double PressureStartSeconds = StrategyKnobs{}.PressureStartSeconds;
    static constexpr double PressureRampSeconds = StrategyKnobs{}.PressureRampSeconds;
    static constexpr double OpeningGraceSeconds = StrategyKnobs{}.OpeningGraceSeconds;

    // The sends of one turn (none, one, or several at once); none and memory.PlainMove set: this turn
    // is the plain move's.
    static std::vector<StrategySend> Plan(AiStrategy strategy, const StrategyTurn& turn,
                                          const BattleSight& sight, StrategyMemory& memory);
};

} // namespace fb
