#pragma once
// Gives the computer fractions their turns, one after another, every EnemyReaction seconds. A fraction
// that holds no node at its turn leaves for good, unless its record gives it a plan: then it only sits
// its turns out until it holds a node again.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/Agent.hpp"

namespace fb {

class GameManager;

class AiController : public Component {
public:
    static constexpr double OpeningPause = 6.0;

    void SetManager(Handle<GameManager> manager) { _manager = manager; }
    // One agent per computer fraction of the count table, then the turn routine.
    void StartAI();
    // A computer plays the human's fraction from now on (its player left the match for good): it moves at
    // random, as a computer without a plan does.
    void HandOver(int fraction);
    // How many fractions people play (0 to this - 1); every one of them is the player to the computers.
    int Humans() const;
    // Nodes the fraction holds by the count table; 0 without an entry.
    int GetFractionStatus(int fraction) const;
    const std::vector<Agent>& Agents() const { return _agents; }
    // Game time since StartAI; the plans that press harder as the battle goes on read it.
    double PlayingSeconds() const;

private:
    Routine AIProcess();
    bool TurnGateOpen() const;

    Handle<GameManager> _manager;
    std::vector<Agent> _agents;
    double _startSeconds = 0;
};

} // namespace fb
