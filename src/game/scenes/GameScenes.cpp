#include "game/scenes/GameScenes.hpp"

#include "engine/World.hpp"
#include "game/scenes/GameplayScene.hpp"

namespace fb {

void RegisterGameScenes(World& world) {
    // Each scene's composition lives in its own file of this folder.
    RegisterGameplayScene(world);
}

const char* StartScene() {
    return "Menu";
}

} // namespace fb
