#include "game/scenes/StyleLoading.hpp"

#include "engine/core/AssetPacks.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace fb {

void StyleLoading::OnFrame() {
    SpriteRenderer* ring = _ring.Get();
    if (!ring) {
        return;
    }
    const bool coming = AssetPacks::AnyFetching();
    ring->SetEnabled(coming);
    if (coming) {
        // One turn a second, so the wait reads as work going on.
        _angle -= 360.0f * Time::DeltaTime();
        ring->Object().SetLocalEulerAngles({0, 0, _angle});
    }
}

} // namespace fb
