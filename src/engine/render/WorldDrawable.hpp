#pragma once
// Base of everything drawn in world space through the main camera. Drawn by sorting order, then by
// creation order; the UI canvases come after the whole world.

#include "engine/core/Component.hpp"

namespace fb {

class RenderContext;

class WorldDrawable : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Called by the renderer only (its object is active and the component enabled).
    virtual void Draw(RenderContext& context) const = 0;

private:
    int _sortingOrder = 0;
};

} // namespace fb
