#pragma once
// A decorative character's fixed pose: the win animation, or the plain idle.

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class StaticNodeSetAnimation : public Component {
public:
    // Scene-set: the animator to pose.
    void SetAnimator(Handle<Animator> animator) { _animator = animator; }
    void SetIsWin(bool isWin) { _isWin = isWin; }

protected:
    void OnFirstFrame() override;

private:
    Handle<Animator> _animator;
    bool _isWin = false;
};

} // namespace fb
