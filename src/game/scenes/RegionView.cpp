#include "game/scenes/RegionView.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/RegionRenderer.hpp"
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
