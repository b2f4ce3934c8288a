#pragma once
// How strong the computer fractions are on one level.

namespace fb {

struct LevelBalanceSave {
    float EnemyAggression = 0;
    float EnemyToPlayerAggression = 0;
    float EnemyReaction = 3;
    int EnemyStartUnits = 0;
    int EnemyGrowLevel = 0;
    int EnemyCount = 0;
    bool CanKillPlayer = false;
};

} // namespace fb
