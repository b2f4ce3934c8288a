#pragma once
// Places the active children of its object in a grid of equal cells, left to right, then top to bottom,
// starting at the top-left corner inside the padding. Columns 0 fits as many as the width allows.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace fb {

struct Padding {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class GridLayout : public Component {
public:
    Vec2 CellSize() const { return _cell; }
    void SetCellSize(Vec2 size) { _cell = size; }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) { _spacing = spacing; }
    Padding GetPadding() const { return _padding; }
    void SetPadding(Padding padding) { _padding = padding; }
    void SetColumns(int columns) { _columns = columns < 0 ? 0 : columns; }
    // When set, the grid's own height follows its rows (a scroll view's content that grows with its cells).
    void SetFitHeight(bool fit) { _fitHeight = fit; }
    // The number of columns used for the current width.
    int EffectiveColumns() const;

    // Positions the children now (the canvas also does it before every draw).
    void Apply();

private:
    bool _fitHeight = false;
    Vec2 _cell{100, 100};
    Vec2 _spacing{};
    Padding _padding;
    int _columns = 0;
};

} // namespace fb
