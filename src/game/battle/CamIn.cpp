/*
 * Sets the main camera's size from a curve each frame and destroys itself once the time has run
 * out.
 */
#include "game/battle/CamIn.hpp"

#include <algorithm>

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
    main->SetOrthographicSize(_largest > 0 ? std::min(StartSize, std::max(_largest, _size)) : StartSize);
}

float CamIn::SizeAt(float t) const {
    float size = _animationCurve.Evaluate(t) * _size;
    const float start = _animationCurve.Evaluate(0) * _size;
    const float from = std::max(_largest, _size);
    // With size 20, limit 25 and a curve starting at 40, a curve value of 30 becomes 20 + 10 * 5 /
    // 20 = 22.5. The start exceeds the end size here, so the divisor is positive.
    if (_largest > 0 && start > from) {
        // The whole move squeezed between the end size and the limit: the same easing, a shorter way.
        size = _size + (size - _size) * (from - _size) / (start - _size);
    }
    return size;
}

void CamIn::OnFrame() {
    if (Camera* cam = _cam.Get()) {
        cam->SetOrthographicSize(SizeAt(_t));
    }
    if (_t < _time) {
        _t += Time::DeltaTime();
    } else {
        GetWorld().Destroy(this);
    }
}

} // namespace fb
