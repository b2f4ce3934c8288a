#pragma once
// How strong the computer fractions are on one level, and the plan they play.

#include <cstddef>
#include <vector>

#include "game/battle/AiStrategy.hpp"

namespace fb {

struct LevelBalanceSave {
    float EnemyAggression = 0;
    float EnemyToPlayerAggression = 0;
    float EnemyReaction = 3;
    int EnemyStartUnits = 0;
    int EnemyGrowLevel = 0;
    int EnemyCount = 0;
    bool CanKillPlayer = false;
    // Units per second the computers' nodes grow, as the player's grow by the production upgrade; 1 is
    // the game's own rate, which a record that sets none keeps.
    float EnemyProduction = 1;
    // The plan of every computer fraction; None: the plain random move.
    AiStrategy Strategy = AiStrategy::None;
    // One plan per computer fraction (entry 0 for fraction 1); fractions past its end play Strategy.
    std::vector<AiStrategy> Strategies;
    // The plans' numbers, each under its own key in the record; the plain move reads none of them.
    StrategyKnobs Knobs;

    AiStrategy StrategyFor(int fraction) const {
        std::size_t at = std::size_t(fraction - 1);
        return fraction >= 1 && at < Strategies.size() ? Strategies[at] : Strategy;
    }
    bool HasStrategy() const {
        if (Strategy != AiStrategy::None) {
            return true;
        }
        for (AiStrategy s : Strategies) {
            if (s != AiStrategy::None) {
                return true;
            }
        }
        return false;
    }
};

} // namespace fb
