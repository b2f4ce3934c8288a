#pragma once
// A scripted player for tests, balance runs and soaks: plays the player's side of every battle through
// the same pointer drags a player makes. Its choices depend only on the battle's state, so a seeded
// battle plays the same every time.
//
//   idle      does nothing.
//   greedy    once a second, every player node holding at least 15 units sends to the weakest node
//             the player does not own.
//   cautious  once a second, a node facing a computer neighbour only attacks that neighbour and only
//             when it can take it (unless it is full and can grow no more); other nodes take the weakest
//             neighbour they can beat, else reinforce the frontier node in most danger, else take the
//             weakest node they can beat anywhere.
//   casual    a casual person: every two to three seconds, after a moment to react, drags from its
//             best-stocked node to a weaker node nearby that it does not own (the nearest few such, so
//             from deep inside its land it still sees the front), and now and then misreads a count and
//             attacks what it cannot take.
//   expert    twice a second: first saves a node that units in flight would take (gathering its nearest
//             spare nodes onto it), then takes the node it can take most cheaply with one gathering drag
//             over several nodes, counting what the target grows and what is flying at it; full nodes far
//             from any computer carry their units to the front.
// The bots draw from a generator of their own, seeded from the run's seed, so they leave the battle's
// draws alone.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"

namespace fb {

class GameManager;
class Node;
class World;

enum class BotKind { Idle, Greedy, Cautious, Casual, Expert };

std::optional<BotKind> BotKindFromName(std::string_view name);
const char* BotKindName(BotKind kind);

struct BotMove {
    Node* From = nullptr;
    Node* To = nullptr;
    // Nodes gathered on the way, in the order the drag passes over them (a gathering drag); with the
    // single-drag input each sends in a drag of its own.
    std::vector<Node*> Via;
};

class PlayerBot : public Component {
public:
    explicit PlayerBot(BotKind kind) : _kind(kind), _nextKind(kind) {}

    // Creates the bot on an object kept across scene loads, named "PlayerBot".
    static PlayerBot* Create(World& world, BotKind kind);
    // What the bot sends now, given the battle's nodes (in the stage controller's order); the casual
    // bot's choices draw from random.
    static std::vector<BotMove> Decide(BotKind kind, const std::vector<Node*>& nodes, int playerFraction = 0,
                                       SeededRandom* random = nullptr);

    // Takes effect from the next battle on.
    void SetKind(BotKind kind) { _nextKind = kind; }
    int Wins() const { return _wins; }
    int Losses() const { return _losses; }
    static constexpr int GreedyThreshold = 15;
    static constexpr double ThinkSeconds = 1.0;
    // The cautious bot's neighbours of a node: this many nearest other nodes.
    static constexpr int Neighbours = 3;
    // The casual bot: a node this full is well stocked; it looks at this many nearest nodes; it misreads
    // a count this often, seeing this share of it.
    static constexpr int CasualStocked = 10;
    static constexpr int CasualLooks = 4;
    static constexpr float CasualMisjudge = 0.2f;
    static constexpr float CasualMisread = 0.6f;
    // Seconds between its drags, and its reaction before each.
    static constexpr double CasualEveryMin = 2, CasualEveryMax = 3;
    static constexpr double CasualReactMin = 0.3, CasualReactMax = 0.8;
    static constexpr double ExpertThinkSeconds = 0.5;
    // Senders the expert gathers in one drag at most, and what it lands beyond what a take needs.
    static constexpr int ExpertSenders = 4;
    static constexpr int ExpertMargin = 2;

protected:
    void OnFrame() override;

private:
    struct PendingDrag {
        Handle<Node> From, To;
        std::vector<Handle<Node>> Via;
    };
    void StepDrag();
    void Think(GameManager& manager);
    double ThinkInterval();
    bool WatchBattle(GameManager& manager);
    // The player's units: those in its nodes and those it has on the way.
    int PlayerStrength(const GameManager& manager) const;

    BotKind _kind;
    BotKind _nextKind;
    int _wins = 0, _losses = 0;
    Handle<GameManager> _battle;
    double _battleStart = 0;
    double _nextThink = 0;
    int _battleLevel = 0; // the level the battle plays
    bool _reported = false;
    int _peakStrength = 0;
    double _nextSample = 0;
    std::deque<PendingDrag> _drags;
    double _dragNotBefore = 0; // the casual bot's reaction
    int _dragFrame = 0;
    std::vector<Vec2> _dragPath; // screen points: the press, the gathered nodes, the release
    SeededRandom _random;
    int _battles = 0;
};

} // namespace fb
