/*
 * Works out how many columns fit the content's width, then sets the height for the resulting rows,
 * leaving the width as it was.
 */
#include "game/frontend/FitContentObject.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

void FitContentObject::Fit() {
    RectTransform* content = _content.Get();
    GridLayout* grid = _grid.Get();
    if (!content || !grid) {
        return;
    }
    int columns = int(std::floor(content->Width() / grid->CellSize().x));
    // Content narrower than one cell would give zero columns and a division by zero below.
    if (columns < 1) {
        return;
    }
    int children = content->Object().ChildCount();
    // Rounds up so a part-filled row counts: 7 children in 3 columns give 9 / 3 = 3 rows.
    int rows = (children + columns - 1) / columns;
    float height = (grid->CellSize().y + grid->Spacing().y) * float(rows) + grid->GetPadding().Top;
    content->SetSize({content->Width(), height});
}

} // namespace fb
