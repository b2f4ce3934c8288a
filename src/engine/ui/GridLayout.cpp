/*
 * Lays the active children out as equal cells by overwriting their anchors, size and position,
 * then may set the grid's own height.
 */
#include "engine/ui/GridLayout.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

int GridLayout::EffectiveColumns() const {
    if (_columns > 0) {
        return _columns;
    }
    RectTransform* rt = Object().GetComponent<RectTransform>();
    float inner = (rt ? rt->Width() : 0) - _padding.Left - _padding.Right;
    // n cells have only n - 1 gaps, so one gap is added first: inner width 320, cells 100 and
    // spacing 10 give 330 / 110 = 3.
    int fit = int(std::floor((inner + _spacing.x) / (_cell.x + _spacing.x)));
    // Apply divides by this, so it must not reach 0.
    return fit < 1 ? 1 : fit;
}

void GridLayout::Apply() {
    int columns = EffectiveColumns();
    int index = 0;
    for (SceneObject* child : Object().Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) {
            continue;
        }
        int col = index % columns, row = index / columns;
        // Skipped children don't advance the index, so they leave no hole.
        ++index;
        Vec2 pivot = rt->Pivot();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(_cell);
        // Rows go down while y is up; the pivot terms lead from the cell's top-left corner to its
        // pivot.
        rt->SetAnchoredPosition(
            {_padding.Left + float(col) * (_cell.x + _spacing.x) + _cell.x * pivot.x,
             -(_padding.Top + float(row) * (_cell.y + _spacing.y)) - _cell.y * (1 - pivot.y)});
    }
    RectTransform* own = Object().GetComponent<RectTransform>();
    if (_fitHeight && own) {
        // Rounds up: 7 cells in 3 columns make 9 / 3 = 3 rows.
        int rows = (index + columns - 1) / columns;
        float height = _padding.Top + _padding.Bottom + float(rows) * _cell.y +
                       float(rows > 0 ? rows - 1 : 0) * _spacing.y;
        own->SetSize({own->Width(), height});
    }
}

} // namespace fb
