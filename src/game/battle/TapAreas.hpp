#pragma once
// Where a press counts as a node: over its ball, or anywhere inside its region. The regions' outlines are
// taken into world space once, when the stage is built (the map does not move after that), and sorted
// into a grid of cells, so the look-up that runs on every pointer move tests only the few regions whose
// bounds reach the pointer's cell.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Node;

class TapAreas : public Component {
public:
    // The running battle's, or nullptr (a test scene without regions).
    static TapAreas* Current();

    // Takes the regions of these nodes (those that have one) from the map into world space.
    void Build(const std::vector<Node*>& nodes);
    // The node whose region holds the world point, or nullptr (the sea, or a node without a region).
    Node* RegionAt(Vec2 world) const;
    int RegionCount() const { return int(_regions.size()); }
    // Every region's outline together, world units (empty before a build).
    Rect Bounds() const { return _bounds; }
    // The diameter (world units) of the largest disc a press can land in and count as this node: inside
    // its ball's circle, or inside its region clear of every other ball. 0 for a node not built here.
    float TapDiameter(const Node& node) const;

protected:
    void OnCreate() override;

private:
    struct Area {
        Handle<Node> Owner;
        Rect Bounds;
        std::vector<std::vector<Vec2>> Rings;
        float TapDiameter = 0;
    };
    // Cells of the grid a world point falls in, or -1 outside the map's bounds.
    int CellOf(Vec2 world) const;

    std::vector<Area> _regions;
    Rect _bounds;
    int _columns = 0, _rows = 0;
    Vec2 _cellSize;
    // Per cell, the regions whose bounds reach it.
    std::vector<std::vector<int>> _cells;
};

} // namespace fb
