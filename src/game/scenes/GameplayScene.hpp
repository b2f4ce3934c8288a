#pragma once
// The battle scene "Gameplay": camera, map root, unit and line pools, input, opponents and the stage
// controller, over the authored stage, balance and tuning files.

#include <optional>

#include "game/battle/BalanceSave.hpp"
#include "game/battle/BattleTuning.hpp"
#include "game/battle/LevelController.hpp"

namespace fb {

class World;
class GameManager;

// The battle data a scene is built from; tests build a scene from their own fixture.
struct BattleData {
    LevelController Levels;
    BalanceSave Balance;
    BattleTuning Tuning;
};

// Reads the stage files, the balance and the tuning from the assets folder.
BattleData LoadBattleData();
// Builds a battle scene from data in the world's current scene; returns its stage controller.
GameManager* BuildBattle(World& world, const BattleData& data);
void RegisterGameplayScene(World& world);

} // namespace fb
