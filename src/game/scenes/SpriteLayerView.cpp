/*
 * Copies a battle layer's sprite, tint and enabled flag onto the object's renderer at each Sync.
 * The layer is asked for anew every time, so no pointer to it is kept between calls.
 */
#include "game/scenes/SpriteLayerView.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace fb {

void SpriteLayerView::Sync() {
    SpriteRenderer* renderer = Own(_renderer);
    if (!renderer) {
        return;
    }
    const SpriteLayer* layer = _source ? _source() : nullptr;
    if (!layer) {
        renderer->SetEnabled(false);
        return;
    }
    if (renderer->GetSprite() != layer->Sprite) {
        renderer->SetSprite(layer->Sprite);
    }
    const Color t = layer->Tint;
    renderer->SetColor({t.r * TintScale.r, t.g * TintScale.g, t.b * TintScale.b, t.a * TintScale.a});
    // A layer without a sprite stays hidden even when enabled.
    renderer->SetEnabled(layer->Enabled && layer->Sprite != nullptr);
}

} // namespace fb
