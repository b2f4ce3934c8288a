#pragma once
// Keeps a node's idle varied: picks a random "Idle" variant at once and again every period.

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/Node.hpp"

namespace fb {

class NodeIdleAnimationSelector : public Component {
public:
    static constexpr const char* IdleParameter = "Idle";

    void SetUpdatePeriod(float seconds) { _updatePeriod = seconds; }
    // The highest variant; the pick is an integer in [0, variants], both ends included.
    void SetIdleAnimationVariants(int variants) { _idleAnimationVariants = variants; }
    // Scene-set: the animator to drive, an engine animator or a node's battle animator (either or both).
    void SetNodeAnimator(Handle<Animator> animator) { _nodeAnimator = animator; }
    void SetNode(Handle<Node> node) { _node = node; }

protected:
    void OnFirstFrame() override;

private:
    Routine SelectIdle();
    void ApplyIdle(int variant);

    float _updatePeriod = 3;
    int _idleAnimationVariants = 3;
    Handle<Animator> _nodeAnimator;
    Handle<Node> _node;
};

} // namespace fb
