/*
 * Projects the rectangle's screen centre into the world at the object's own depth, so following
 * never changes its z.
 */
#include "game/frontend/StandOnUiPlace.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

void StandOnUiPlace::Follow() {
    const RectTransform* place = _place.Get();
    const Camera* camera = _camera.Get();
    if (!place || !camera) {
        return;
    }
    Vec3 at = camera->ScreenToWorld(place->ScreenRect().Center(), Object().Position().z);
    Object().SetPosition(at);
    // One factor serves both axes, which keeps the object's proportions.
    const float scale = place->CanvasScale().y;
    Object().SetLocalScale({scale, scale, 1});
}

} // namespace fb
