/*
 * Sets the engine's target frame rate once, on the component's first frame.
 */
#include "game/frontend/FPSUnlock.hpp"

#include "engine/core/Time.hpp"

namespace fb {

void FPSUnlock::OnFirstFrame() {
    Time::SetTargetFrameRate(TargetFrameRate);
}

} // namespace fb
