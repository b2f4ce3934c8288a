#pragma once
// Builds one node per region and hands out the start regions.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/Node.hpp"

namespace fb {

class MapGenerator : public Component {
public:
    struct Result {
        std::vector<Node*> nodes;
        Node* playerNode = nullptr;
    };

    explicit MapGenerator(NodeTemplate nodeTemplate) : _template(nodeTemplate) { _nodes.reserve(20); }

    // Set by the stage controller from its request: the player's start count (the start-units upgrade's
    // value, taken to the nearest integer) and the rate at which the player's nodes grow.
    float StartUnits = 10;
    float PlayerProduction = 1;
    // The rate at which the computers' nodes grow.
    float ComputerProduction = 1;
    // Start fractions below this are people's: they start with StartUnits, the rest as computers.
    int Humans = 1;

    // One neutral node of 10 units (cap 10) per region object, then the start nodes.
    Result Generate(Vec3 nodeAngle, const std::vector<int>& fractionPoint,
                    const std::vector<SceneObject*>& states);
    // Makes the node at nodePlace (or a random free one when taken) a start node of frac.
    Node* SetFraction(int frac, int nodePlace);

private:
    NodeTemplate _template;
    std::vector<Handle<Node>> _nodes;
};

} // namespace fb
