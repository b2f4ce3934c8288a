#include "game/scenes/GameScenes.hpp"

#include "engine/core/World.hpp"
#include "game/console/ConsoleCommands.hpp"
#include "game/frontend/LanguageChoice.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/StartupScene.hpp"

namespace fb {

void RegisterGameScenes(World& world, const GameSceneOptions& options) {
    ApplyLanguage(options.Language);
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
