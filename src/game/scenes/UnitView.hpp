#pragma once
// A unit's visible side: its "Fight" reaches the animator (the death puff), and a unit handed out again
// starts from the flying pose.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Animator;

class UnitView : public Component {
public:
    static constexpr const char* FlyState = "Fly";
    static constexpr const char* FightTrigger = "Fight";
    explicit UnitView(Handle<Animator> animator) : _animator(animator) {}

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    Handle<Animator> _animator;
};

} // namespace fb
