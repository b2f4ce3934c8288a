#include "game/battle/NodeIdleAnimationSelector.hpp"

#include "engine/core/Random.hpp"

namespace fb {

void NodeIdleAnimationSelector::OnFirstFrame() {
    StartRoutine(SelectIdle());
}

Routine NodeIdleAnimationSelector::SelectIdle() {
    while (true) {
        // Range excludes its upper end, so + 1 lets the last variant be picked too.
        ApplyIdle(Random::Range(0, _idleAnimationVariants + 1));
        co_await WaitSeconds(_updatePeriod);
    }
}

void NodeIdleAnimationSelector::ApplyIdle(int variant) {
    if (Animator* animator = _nodeAnimator.Get()) {
        animator->SetInteger(IdleParameter, variant);
    }
    if (Node* node = _node.Get()) {
        node->NodeAnimator().SetInteger(IdleParameter, variant);
    }
}

} // namespace fb
