/*
 * Poses the animator once, on the first frame, so the win flag must be set before then.
 */
#include "game/battle/StaticNodeSetAnimation.hpp"

namespace fb {

void StaticNodeSetAnimation::OnFirstFrame() {
    Animator* animator = _animator.Get();
    if (!animator) {
        return;
    }
    if (_isWin) {
        animator->SetTrigger("Win");
    } else {
        animator->SetInteger("Idle", 0);
    }
}

} // namespace fb
