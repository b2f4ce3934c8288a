#pragma once
// The battle scene "Gameplay": camera, map root, unit and line pools, input, opponents and the stage
// controller, over the authored stage, balance and tuning files and the request the stores make; and
// everything the player sees of it.

#include <functional>
#include <optional>

#include "game/battle/BalanceSave.hpp"
#include "game/battle/BattleRequest.hpp"
#include "game/battle/BattleTuning.hpp"
#include "game/battle/LevelController.hpp"

namespace fb {

class World;
class GameManager;
struct SceneLook;

// The battle data a scene is built from; tests build a scene from their own fixture.
struct BattleData {
    LevelController Levels;
    BalanceSave Balance;
    BattleTuning Tuning;

    // A battle of these records on the given level, by a player with no upgrades bought and the tutorial
    // still ahead.
    BattleRequest RequestFor(int level) const;
};

// Reads the stage files, the balance and the tuning from the assets folder.
BattleData LoadBattleData();
// The battle the player is due to play: the stored level, the upgrades bought and the tutorial mark,
// over these records.
BattleRequest RequestFromStores(const BattleData& data);
// Connects the battle to the front end and the cosmetics in the running engine: the vibration switch,
// the shared routine runner and the fractions' skin colours (see BattleHooks.hpp). BuildBattle does it.
void ConnectBattleHooks();
// How the player's drags pick their sources: one node per drag, or a gather that also takes every own
// node the drag passes through the middle of (see MultiControlSystem).
enum class DragInput { Single, Gather };
// Builds the battle the request asks for in the world's current scene; returns its stage controller.
// dressFractions, when given, dresses the nodes once they exist (otherwise they keep plain painters).
GameManager* BuildBattle(World& world, const BattleTuning& tuning, BattleRequest request,
                         std::function<void(GameManager&)> dressFractions = {},
                         DragInput input = DragInput::Single);
// The battle with its presentation: dressed fractions, ball characters, map colours, units, drag lines,
// opening zoom, tutorial hand, progress bar, end screens and fader.
GameManager* BuildGameplayScene(World& world, const BattleTuning& tuning, BattleRequest request,
                                const SceneLook& look);
// The "Gameplay" scene plays the request the stores make, on battleLevel instead when one is given.
void RegisterGameplayScene(World& world, std::optional<int> battleLevel = {});

} // namespace fb
