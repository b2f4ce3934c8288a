#pragma once
// Registers every scene of the game with the world: the start-up scene, "Menu" and "Gameplay".

#include <optional>
#include <string>

namespace fb {
class World;
// What a tool or test chooses for a whole run.
struct GameSceneOptions {
    // Every battle plays this 0-based level instead of the stored counter (a win still stores the next).
    std::optional<int> BattleLevel;
    // The language the game shows whatever the settings say (--language); empty: the settings' choice,
    // or the system's language until the player chooses one.
    std::string Language;
};
void RegisterGameScenes(World& world, const GameSceneOptions& options = {});
// The scene the game opens when no --scene is given.
const char* StartScene();
} // namespace fb
