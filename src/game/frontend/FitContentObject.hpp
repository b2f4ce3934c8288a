#pragma once
// Sizes a grid's content to the height its children need: rows of cells plus the spacing after every
// row and the top padding.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class GridLayout;
class RectTransform;

class FitContentObject : public Component {
public:
    void SetContent(Handle<RectTransform> content) { _content = content; }
    void SetGrid(Handle<GridLayout> grid) { _grid = grid; }
    // Button target. Expects the content to be at least one cell wide.
    void Fit();

private:
    Handle<RectTransform> _content;
    Handle<GridLayout> _grid;
};

} // namespace fb
