#pragma once
// Plays one computer fraction: one random move attempt per turn.

#include <vector>

#include "game/battle/INode.hpp"

namespace fb {

class AiController;

class Agent {
public:
    // Redraws of the target before a move is given up; only reachable when almost no target is allowed.
    static constexpr int MaxTargetDraws = 1000;

    Agent(int fraction, AiController& controller) : Fraction(fraction), _controller(&controller) {}

    void AgentBehaviorProcess(const std::vector<INode*>& fractionNodes, const std::vector<INode*>& allNode);

    int Fraction;

private:
    AiController* _controller;
};

} // namespace fb
