#pragma once
// Builds one node per region and hands out the start regions.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/Node.hpp"

namespace fb {

class StartUnitUpgrade;

class MapGenerator : public Component {
public:
    struct Result {
        std::vector<Node*> nodes;
        Node* playerNode = nullptr;
    };

    MapGenerator(NodeTemplate nodeTemplate, Handle<StartUnitUpgrade> startUnits)
        : _template(nodeTemplate), StartUnits(startUnits) {
        _nodes.reserve(20);
    }

    // One neutral node of 10 units (cap 10) per region object, then the start nodes.
    Result Generate(Vec3 nodeAngle, const std::vector<int>& fractionPoint,
                    const std::vector<SceneObject*>& states);
    // Makes the node at nodePlace (or a random free one when taken) a start node of frac.
    Node* SetFraction(int frac, int nodePlace);

private:
    NodeTemplate _template;
    Handle<StartUnitUpgrade> StartUnits;
    std::vector<Handle<Node>> _nodes;
};

} // namespace fb
