#include "game/scenes/RegionView.hpp"

#include "engine/RegionRenderer.hpp"
#include "engine/SceneObject.hpp"
#include "game/battle/RegionShape.hpp"

namespace fb {

void RegionView::Sync() {
    auto* shape = Object().GetComponent<RegionShape>();
    auto* renderer = Object().GetComponent<RegionRenderer>();
    if (!shape || !renderer) {
        return;
    }
    renderer->SetFillColor(shape->Layer.Tint);
    renderer->SetEnabled(shape->Layer.Enabled);
}

} // namespace fb
