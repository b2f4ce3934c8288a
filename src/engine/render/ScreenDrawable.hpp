#pragma once
// Base of what is drawn in screen space over the whole world (the UI's canvases). The renderer draws
// the active ones that draw on their own after every WorldDrawable, by sorting order, then by creation
// order.

#include "engine/core/Component.hpp"

namespace fb {

class RenderContext;

class ScreenDrawable : public Component {
public:
    // Drawn in this order (higher on top).
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // False for one that another draws as a part of itself.
    virtual bool DrawsOnItsOwn() const { return true; }
    // Called by the renderer only (its object is active and the component enabled).
    virtual void Draw(RenderContext& context) = 0;

private:
    int _sortingOrder = 0;
};

} // namespace fb
