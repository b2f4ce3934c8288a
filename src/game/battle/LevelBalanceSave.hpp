#pragma once
// How strong the computer fractions are on one level.

namespace fb {

struct LevelBalanceSave {
    float EnemyAgression = 0;
    float EnemyToPlayerAgression = 0;
    float EnemyReaction = 3;
    int EnemyStartUnits = 0;
    int EnemyGrowLevel = 0;
    int EnemyCount = 0;
    bool CanKillPlayer = false;
};

} // namespace fb
