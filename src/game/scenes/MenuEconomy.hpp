#pragma once
// The menu's economy: the four upgrade buttons in their place and the passive-income panel.

namespace fb {

struct AdLinks;

class SceneObject;
class World;
struct SceneLook;

// Fills the upgrades place with one button per upgrade (start units, production, income, new skin).
// The new-skin button unlocks a random locked hat or face through the unlocker given.
void AddUpgrades(World& world, SceneObject* place, SceneObject* skinUnlocker, const AdLinks& ads,
                 const SceneLook& look);

// The panel that pays for the hours since the menu was last opened; hidden unless it pays.
void AddPassiveIncome(World& world, SceneObject* popUps, const SceneLook& look);

} // namespace fb
