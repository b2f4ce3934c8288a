#pragma once
// The menu's way into online matches: the PLAY ONLINE button and the panel it opens, where the player
// types the name the other players of a match see. A device with no server for online matches set up
// is offline, and the panel says so.

namespace fb {

class SceneObject;
class World;
struct SceneLook;

// The button goes in the menu's layout, the panel (built hidden, "OnlinePanel") among its pop-ups.
SceneObject* AddOnline(World& world, SceneObject* layout, SceneObject* popUps, const SceneLook& look);

} // namespace fb
