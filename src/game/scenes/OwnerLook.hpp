#pragma once
// The battle's accessibility dressing: clear colours for fractions that look alike, and the owner
// patterns on the regions and the count badges.

namespace fb {

class GameManager;
class SkinSystem;
class World;
struct SceneLook;

// After the sets are handed out: a fraction whose colour looks like an earlier fraction's shows a
// palette colour instead, on every node, region, unit and mark of it. Nothing when the setting is off.
void ApplyClearColours(World& world, SkinSystem& skins, const SceneLook& look);
// Every region of a node wears its owner's pattern while the setting is on (the badges get theirs when
// the nodes are dressed). Call after the map is dressed.
void AddOwnerPatterns(GameManager& manager, const SceneLook& look);

} // namespace fb
