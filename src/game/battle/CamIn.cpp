/*
 * Each frame sets the main camera's orthographic size to the curve value times the stage size;
 * without a camera the clock still runs and the component still removes itself.
 */
#include "game/battle/CamIn.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace fb {

void CamIn::OnFirstFrame() {
    Camera* main = Camera::Main();
    if (!main) {
        return;
    }
    _cam = main->GetHandle<Camera>();
    main->SetOrthographicSize(StartSize);
}

void CamIn::OnFrame() {
    if (Camera* cam = _cam.Get()) {
        cam->SetOrthographicSize(_animationCurve.Evaluate(_t) * _size);
    }
    if (_t < _time) {
        _t += Time::DeltaTime();
    } else {
        GetWorld().Destroy(this);
    }
}

} // namespace fb
