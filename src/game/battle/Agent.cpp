#include "game/battle/Agent.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "game/battle/AiController.hpp"
#include "game/battle/BattleSight.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

void Agent::AgentBehaviorProcess(const std::vector<INode*>& fractionNodes,
                                 const std::vector<INode*>& allNode) {
    const int humans = _controller->Humans();
    const LevelBalanceSave& balance = GameManager::CurrentBalance();
    // Every human is the player: a human's last node is spared unless the balance lets computers take
    // it, each human counted on their own.
    int humanNodes = 0;
    _mayHit.assign(std::size_t(humans), false);
    for (int human = 0; human < humans; ++human) {
        const int nodes = _controller->GetFractionStatus(human);
        humanNodes += nodes;
        _mayHit[std::size_t(human)] = nodes >= 2 || balance.CanKillPlayer;
    }
    if (humanNodes == 0 || fractionNodes.empty() || allNode.empty()) {
        return;
    }
    bool mayHitPlayer = true;
    for (int human = 0; human < humans; ++human) {
        // A human with no node cannot be hit and spares nobody else.
        mayHitPlayer =
            mayHitPlayer && (_mayHit[std::size_t(human)] || _controller->GetFractionStatus(human) == 0);
    }
    if (_strategy == AiStrategy::None) {
        RandomMove(fractionNodes, allNode, mayHitPlayer);
    } else {
        PlannedMove(fractionNodes, allNode, mayHitPlayer);
    }
}

bool Agent::IsHuman(int fraction) const {
    return fraction >= 0 && fraction < int(_mayHit.size());
}

void Agent::PlannedMove(const std::vector<INode*>& fractionNodes, const std::vector<INode*>& allNode,
                        bool mayHitPlayer) {
    const LevelBalanceSave& balance = GameManager::CurrentBalance();
    BattleSight sight = BattleSight::Of(allNode);
    if (_mayHit.size() > 1) {
        // The plans know one player, fraction 0: every human is shown to them as that player (no
        // computer plays a fraction below the humans'), and they may hit them only when every human
        // may be hit.
        for (NodeSight& node : sight.Nodes) {
            node.Fraction = IsHuman(node.Fraction) ? 0 : node.Fraction;
            std::map<int, int> incoming;
            for (const auto& [fraction, count] : node.Incoming) {
                incoming[IsHuman(fraction) ? 0 : fraction] += count;
            }
            node.Incoming = std::move(incoming);
        }
    }
    StrategyTurn turn{Fraction,
                      mayHitPlayer,
                      _controller->PlayingSeconds(),
                      balance.EnemyAggression,
                      balance.EnemyToPlayerAggression,
                      balance.Knobs};
    std::vector<StrategySend> sends = StrategyPlanner::Plan(_strategy, turn, sight, _memory);
    if (_memory.PlainMove) {
        // The plain move in the plan's opening spares every human.
        const bool opening = turn.Seconds < turn.Knobs.OpeningGraceSeconds;
        if (opening) {
            std::fill(_mayHit.begin(), _mayHit.end(), false);
        }
        RandomMove(fractionNodes, allNode, mayHitPlayer && !opening);
        return;
    }
    for (const StrategySend& send : sends) {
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
    // With one human this is the player's own rule; with several, each human's last node is spared on
    // its own.
    auto spared = [&](INode* node) {
        return _mayHit.size() > 1 ? IsHuman(node->Fraction()) && !_mayHit[std::size_t(node->Fraction())]
                                  : node->Fraction() == 0 && !mayHitPlayer;
    };
    auto forbidden = [&](INode* node) { return node == source || spared(node); };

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
    float p = IsHuman(target->Fraction()) ? balance.EnemyToPlayerAggression : balance.EnemyAggression;
    if (Random::Value() > p) {
        return;
    }
    source->SendUnitsTo(*target);
}

} // namespace fb
