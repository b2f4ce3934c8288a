#pragma once
// The start-up scene the game opens with: the title over a load bar, the day report, and the loader
// that moves on to the menu once the ad layer is ready.

namespace fb {

class World;
struct SceneLook;

constexpr const char* StartupSceneName = "Startup";

void BuildStartupScene(World& world, const SceneLook& look);
void RegisterStartupScene(World& world);

} // namespace fb
