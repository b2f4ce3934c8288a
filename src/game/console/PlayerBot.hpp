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

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class GameManager;
class Node;
class World;

enum class BotKind { Idle, Greedy, Cautious };

std::optional<BotKind> BotKindFromName(std::string_view name);
const char* BotKindName(BotKind kind);

struct BotMove {
    Node* From = nullptr;
    Node* To = nullptr;
};

class PlayerBot : public Component {
public:
    explicit PlayerBot(BotKind kind) : _kind(kind), _nextKind(kind) {}

    // Creates the bot on an object kept across scene loads, named "PlayerBot".
    static PlayerBot* Create(World& world, BotKind kind);
    // What the bot sends now, given the battle's nodes (in the stage controller's order).
    static std::vector<BotMove> Decide(BotKind kind, const std::vector<Node*>& nodes, int playerFraction = 0);

    // Takes effect from the next battle on.
    void SetKind(BotKind kind) { _nextKind = kind; }
    int Wins() const { return _wins; }
    int Losses() const { return _losses; }
    static constexpr int GreedyThreshold = 15;
    static constexpr double ThinkSeconds = 1.0;
    // The cautious bot's neighbours of a node: this many nearest other nodes.
    static constexpr int Neighbours = 3;

protected:
    void OnFrame() override;

private:
    struct PendingDrag {
        Handle<Node> From, To;
    };
    void StepDrag();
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
    int _dragFrame = 0;
    Vec2 _dragFrom{}, _dragTo{};
};

} // namespace fb
