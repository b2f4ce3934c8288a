/*
 * Moves the content with a routine that steps once per frame, keeping its handle so that a new
 * roll stops the previous one first.
 */
#include "game/frontend/LayoutRoller.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace fb {

void LayoutRoller::RollTo(float position) {
    if (_roll) {
        StopRoutine(_roll);
    }
    _roll = StartRoutine(Roll(position));
}

Routine LayoutRoller::Roll(float position) {
    RectTransform* content = _layoutContent.Get();
    if (!content) {
        co_return;
    }
    Vec2 from = content->AnchoredPosition();
    Vec2 to{from.x, position};
    float t = 0;
    while (true) {
        t += Time::DeltaTime();
        // Looked up again after each wait, since the content can be destroyed between frames.
        content = _layoutContent.Get();
        if (!content) {
            co_return;
        }
        // The clamp makes the last step, say t = 1.01, land exactly on the target.
        content->SetAnchoredPosition(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
        if (t > 1) {
            co_return;
        }
        co_await NextFrame();
    }
}

} // namespace fb
