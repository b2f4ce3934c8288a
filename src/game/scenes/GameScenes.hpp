#pragma once
// Registers every scene of the game with the world: the start-up scene, "Menu" and "Gameplay".

namespace fb {
class World;
void RegisterGameScenes(World& world);
// The scene the game opens when no --scene is given.
const char* StartScene();
} // namespace fb
