#pragma once
// The menu's skin shop: a pop-up with lists of hats, faces, flags, packs and flag styles, a name filter
// over them, coin and ad unlocks, a use button on every owned item, a random draw and the skin level of
// the upgrades.

namespace fb {

struct AdLinks;
class SceneObject;
class SkinArray;
class SkinUpgrade;
class World;
struct SceneLook;

// Puts the shop button in its place and builds the (hidden) shop pop-up over the pop-up layer; the skin
// upgrade is the menu's (none: the shop sells no skin level).
void AddShop(World& world, SceneObject* shopPlace, SceneObject* popUps, SkinUpgrade* skinUpgrade,
             SkinArray& skins, const AdLinks& ads, const SceneLook& look);

} // namespace fb
