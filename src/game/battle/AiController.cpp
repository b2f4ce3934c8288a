/*
 * Runs the computers' side of a battle as one routine that lets a single agent move, waits, and
 * repeats. StartAI builds the agents from the count table, so that table must be filled before the
 * call. At a turn the routine steps to the next agent, looks up its node count in the same table,
 * sorts the manager's nodes into the agent's own and all of them, and hands both lists over.
 */
#include "game/battle/AiController.hpp"

#include "engine/core/World.hpp"
#include "game/battle/GameManager.hpp"

namespace fb {

void AiController::StartAI() {
    const LevelBalanceSave& balance = GameManager::CurrentBalance();
    for (const auto& [fraction, count] : GameManager::FractionCount()) {
        if (fraction >= Humans()) {
            _agents.emplace_back(fraction, *this, balance.StrategyFor(fraction));
        }
    }
    // The clock starts before the OpeningPause, so PlayingSeconds includes the pause.
    _startSeconds = GetWorld().GameTime();
    StartRoutine(AIProcess());
}

// A fraction that already has an agent is left alone, so it never gets two places in the cycle.
// AIProcess reads the size anew at a turn, so the new agent joins without a restart.
void AiController::HandOver(int fraction) {
    for (const Agent& agent : _agents) {
        if (agent.Fraction == fraction) {
            return;
        }
    }
    _agents.emplace_back(fraction, *this, AiStrategy::None);
}

int AiController::Humans() const {
    const GameManager* manager = _manager.Get();
    return manager ? manager->Request().Humans : 1;
}

int AiController::GetFractionStatus(int fraction) const {
    const auto& table = GameManager::FractionCount();
    auto it = table.find(fraction);
    return it == table.end() ? 0 : it->second;
}

double AiController::PlayingSeconds() const {
    return GetWorld().GameTime() - _startSeconds;
}

bool AiController::TurnGateOpen() const {
    // On the first level the computers hold still until the player has done the tutorial.
    const GameManager* manager = _manager.Get();
    return !manager || manager->Level() > 0 || manager->TutorialFinished();
}

Routine AiController::AIProcess() {
    double turnWait = GameManager::CurrentBalance().EnemyReaction;
    std::size_t last = 0;
    co_await WaitSeconds(OpeningPause);
    while (true) {
        std::size_t idle = 0;
        while (!_agents.empty() && TurnGateOpen()) {
            last = (last + 1) % _agents.size();
            // This reference must not live across a co_await: HandOver may grow the vector while
            // the routine waits, which moves the agents.
            Agent& agent = _agents[last];
            if (GetFractionStatus(agent.Fraction) == 0) {
                if (agent.Strategy() == AiStrategy::None) {
                    _agents.erase(_agents.begin() + std::ptrdiff_t(last));
                    continue;
                }
                // A fraction with a plan sits out while it holds nothing, and plays again once its
                // units still in flight win it a node back (else that node would only grow).
                if (++idle >= _agents.size()) {
                    // As many skips as agents: leave for the wait below, or this loop would spin
                    // without suspending.
                    break;
                }
                continue;
            }
            std::vector<INode*> own, all;
            if (GameManager* manager = _manager.Get()) {
                for (Node* node : manager->Nodes()) {
                    all.push_back(node);
                    if (node->Fraction() == agent.Fraction) {
                        own.push_back(node);
                    }
                }
            }
            agent.AgentBehaviorProcess(own, all);
            break;
        }
        co_await WaitSeconds(turnWait);
    }
}

} // namespace fb
