#include "game/battle/Agent.hpp"

#include "engine/core/Random.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/BattleSight.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

void Agent::AgentBehaviorProcess(const std::vector<INode*>& fractionNodes,
                                 const std::vector<INode*>& allNode) {
    int playerNodes = _controller->GetFractionStatus(0);
    if (playerNodes == 0 || fractionNodes.empty() || allNode.empty()) {
        return;
    }
    const LevelBalanceSave& balance = GameManager::CurrentBalance();
    bool mayHitPlayer = playerNodes >= 2 || balance.CanKillPlayer;
    if (_strategy == AiStrategy::None) {
        RandomMove(fractionNodes, allNode, mayHitPlayer);
    } else {
        PlannedMove(allNode, mayHitPlayer);
    }
}

void Agent::PlannedMove(const std::vector<INode*>& allNode, bool mayHitPlayer) {
    const LevelBalanceSave& balance = GameManager::CurrentBalance();
    BattleSight sight = BattleSight::Of(allNode);
    StrategyTurn turn{Fraction, mayHitPlayer, _controller->PlayingSeconds(), balance.EnemyAggression,
                      balance.EnemyToPlayerAggression};
    for (const StrategySend& send : StrategyPlanner::Plan(_strategy, turn, sight, _memory)) {
        INode* target = allNode[std::size_t(send.Target)];
        for (int from : send.From) {
            INode* node = allNode[std::size_t(from)];
            // Only its own nodes, never at themselves: the plan cannot send what the fraction does not hold.
            if (node != target && node->Fraction() == Fraction) {
                node->SendUnitsTo(*target);
            }
        }
    }
}

void Agent::RandomMove(const std::vector<INode*>& fractionNodes, const std::vector<INode*>& allNode,
                       bool mayHitPlayer) {
    const LevelBalanceSave& balance = GameManager::CurrentBalance();

    auto draw = [&](const std::vector<INode*>& list) {
        return list[std::size_t(Random::Range(0, int(list.size())))];
    };
    INode* target = draw(allNode);
    INode* source = draw(fractionNodes);
    auto forbidden = [&](INode* node) { return node == source || (node->Fraction() == 0 && !mayHitPlayer); };

    // The redraw below would never end without an allowed target; looking first costs no draw, so the
    // random sequence stays what it would be.
    bool anyAllowed = false;
    for (INode* node : allNode) {
        anyAllowed = anyAllowed || !forbidden(node);
    }
    if (!anyAllowed) {
        return;
    }
    for (int draws = 0; forbidden(target); ++draws) {
        if (draws >= MaxTargetDraws) {
            return;
        }
        target = draw(allNode);
    }

    if (target->UnitCount() > source->UnitCount()) {
        return;
    }
    float p = target->Fraction() == 0 ? balance.EnemyToPlayerAggression : balance.EnemyAggression;
    if (Random::Value() > p) {
        return;
    }
    source->SendUnitsTo(*target);
}

} // namespace fb
