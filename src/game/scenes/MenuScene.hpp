#pragma once
// The menu scene "Menu": the title, the level about to be played, the coin balance, the player's ball
// character and the play button.

namespace fb {

class World;
struct SceneLook;

void BuildMenuScene(World& world, const SceneLook& look);
void RegisterMenuScene(World& world);

} // namespace fb
