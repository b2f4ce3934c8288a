#pragma once
// The menu's skin shop: a pop-up with a hats list and a flags list, a name filter over both, coin and
// ad unlocks, and a use button on every owned item.

namespace fb {

class SceneObject;
class World;
struct SceneLook;

// Puts the shop button in its place and builds the (hidden) shop pop-up over the pop-up layer.
void AddShop(World& world, SceneObject* shopPlace, SceneObject* popUps, const SceneLook& look);

} // namespace fb
