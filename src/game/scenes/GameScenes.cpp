#include "game/scenes/GameScenes.hpp"

#include "engine/core/World.hpp"
#include "game/console/ConsoleCommands.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/StartupScene.hpp"

namespace fb {

void RegisterGameScenes(World& world, const GameSceneOptions& options) {
    // Each scene's composition lives in its own file of this folder.
    RegisterStartupScene(world);
    RegisterMenuScene(world);
    RegisterGameplayScene(world, options.BattleLevel);
    RegisterConsoleCommands();
}

const char* StartScene() {
    return StartupSceneName;
}

} // namespace fb
