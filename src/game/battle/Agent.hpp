#pragma once
// Plays one computer fraction: one random move attempt per turn, or its balance record's plan.

#include <vector>

#include "game/battle/AiStrategy.hpp"
#include "game/battle/INode.hpp"

namespace fb {

class AiController;

class Agent {
public:
    // Redraws of the target before a move is given up; only reachable when almost no target is allowed.
    static constexpr int MaxTargetDraws = 1000;

    Agent(int fraction, AiController& controller, AiStrategy strategy = AiStrategy::None)
        : Fraction(fraction), _controller(&controller), _strategy(strategy) {}

    void AgentBehaviorProcess(const std::vector<INode*>& fractionNodes, const std::vector<INode*>& allNode);
    AiStrategy Strategy() const { return _strategy; }

    int Fraction;

private:
    // The random move: a random own node at a random target it is at least as strong as.
    void RandomMove(const std::vector<INode*>& fractionNodes, const std::vector<INode*>& allNode,
                    bool mayHitPlayer);
    void PlannedMove(const std::vector<INode*>& fractionNodes, const std::vector<INode*>& allNode,
                     bool mayHitPlayer);
    bool IsHuman(int fraction) const;

    AiController* _controller;
    AiStrategy _strategy;
    StrategyMemory _memory;
    // This turn, for each human fraction: whether the computers may take its nodes.
    std::vector<bool> _mayHit;
};

} // namespace fb
