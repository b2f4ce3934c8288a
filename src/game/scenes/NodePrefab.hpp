#pragma once
// Dresses the battle's bare nodes and regions for the player's eyes: the ball character with its flag,
// face and hat, the count badge, the add and pause markers, the highlight, the voice, and the map
// region filled in its owner's colour.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Node;
class SceneObject;
class World;
struct AnimatorController;
struct SceneLook;

struct NodeSounds {
    std::vector<AudioClipPtr> Damage, Attack, Get, Lose;
    static NodeSounds Load();
};

void DressNode(World& world, Node& node, const SceneLook& look,
               const std::shared_ptr<const AnimatorController>& controller, const NodeSounds& sounds);
// Gives every region object under the map root its outline renderer.
void DressMap(SceneObject& map, const SceneLook& look);
// Draws the land around the map (map-local rings) muted, under the regions and their shadow.
void AddOuterLand(SceneObject& map, const std::vector<std::vector<Vec2>>& land, const SceneLook& look);

} // namespace fb
