#pragma once
// Plans a computer fraction can play instead of the plain random move, named in the balance records.
// A plan sees what a player sees (the map, the counts, the units in flight), sends through the nodes'
// own send like every move, and draws from the battle's generator, so a seeded battle repeats.
//
//   gather    sends from several nodes at once at the node it can take most cheaply.
//   defend    reinforces its node in most danger (units flying at it that would take it, or a stronger
//             hostile neighbour), from its nearest safe nodes; with nothing in danger it gathers.
//   ambush    waits; when a player node is emptied by a send it strikes it from several nodes. Meanwhile
//             it only takes neutral nodes.
//   pressure  gathers like `gather`, but turns on the player more and more as the battle goes on, until
//             every move is at the player: fronts where both sides sit full get moving.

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

struct StrategyTurn {
    int Fraction = 1;
    // The player's nodes may be attacked (the same rule as the plain move).
    bool MayHitPlayer = true;
    // Game time since the computers started.
    double Seconds = 0;
    float Aggression = 0;
    float ToPlayerAggression = 0;
};

// One send of a turn: every node of From (places in the sight) sends to Target.
struct StrategySend {
    std::vector<int> From;
    int Target = -1;
};

// What a plan remembers between its turns: the player's counts it saw last.
struct StrategyMemory {
    std::map<int, int> SeenPlayer;
};

class StrategyPlanner {
public:
    // Senders one move gathers at most.
    static constexpr int MostSenders = 4;
    // Seconds after the computers start until `pressure` sends every move at the player.
    static constexpr double PressureRampSeconds = 90;
    // A player node counts as emptied when it holds this little, or has lost this much since the last
    // turn.
    static constexpr int EmptiedCount = 3;
    static constexpr int EmptiedDrop = 10;

    // The sends of one turn (none, one, or several at once).
    static std::vector<StrategySend> Plan(AiStrategy strategy, const StrategyTurn& turn,
                                          const BattleSight& sight, StrategyMemory& memory);
};

} // namespace fb
