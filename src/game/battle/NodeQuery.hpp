#pragma once
// The node under the pointer, shared by both input components.

#include "engine/core/Math.hpp"

namespace fb {

class Node;

class NodeQuery {
public:
    // Layer 8 only: the layer of the nodes' colliders.
    static constexpr unsigned LayerMask = 256;
    // The pointer's world point on the map plane (z = 0); the origin without a main camera.
    static Vec3 PointerWorld();
    // The node whose collider holds the world point, or nullptr.
    static Node* At(Vec3 world);
};

} // namespace fb
