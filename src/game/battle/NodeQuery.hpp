#pragma once
// The node under the pointer, shared by both input components and the bots that play through them. A
// node's tap area is its ball's circle and its whole region: a press anywhere on a country counts as
// that country's node, and a ball that reaches over a neighbour's border is still its own where it is
// drawn (the ball is what the player aims at, so it wins over the region under it).

#include "engine/core/Math.hpp"

namespace fb {

class Node;

class NodeQuery {
public:
    // Layer 8 only: the layer of the nodes' colliders.
    static constexpr unsigned LayerMask = 256;
    // The pointer's world point on the map plane (z = 0); the origin without a main camera.
    static Vec3 PointerWorld();
    // The node whose tap area holds the world point: the ball's, else the region's; nullptr on the sea.
    static Node* At(Vec3 world);
    // The node whose ball (its collider) holds the world point, or nullptr.
    static Node* BallAt(Vec3 world);
    // The node whose region holds the world point, or nullptr.
    static Node* RegionAt(Vec3 world);
};

} // namespace fb
