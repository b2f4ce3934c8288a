#pragma once
// A unit's visible side: its "Fight" reaches the animator (the death puff), and a unit handed out again
// starts from the flying pose.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace fb {

class Animator;
class BattleEffects;

class UnitView : public Component {
public:
    static constexpr const char* FlyState = "Fly";
    static constexpr const char* FightTrigger = "Fight";
    explicit UnitView(Handle<Animator> animator) : _animator(animator) {}

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    // Units closer than this to their target when they stop have arrived (the flight's own arrival
    // test is at 0.1).
    static constexpr float ArrivalDistance = 0.15f;
    void OnStop();

    Handle<Animator> _animator;
    Handle<BattleEffects> _effects;
    bool _effectsLookedUp = false;
};

} // namespace fb
