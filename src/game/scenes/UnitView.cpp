#include "game/scenes/UnitView.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/Unit.hpp"

namespace fb {

void UnitView::OnCreate() {
    Unit* unit = Object().GetComponent<Unit>();
    if (!unit) {
        return;
    }
    Handle<Animator> animator = _animator;
    unit->Animator().OnTrigger = [animator](const std::string& name) {
        if (Animator* a = animator.Get()) {
            a->SetTrigger(name);
        }
    };
}

void UnitView::OnActivate() {
    // A unit is stopped (and asks for "Fight") also when it goes back to the pool unseen; that request
    // must not play when the unit flies again.
    if (Animator* a = _animator.Get()) {
        a->ResetTrigger(FightTrigger);
        a->Play(FlyState);
    }
}

} // namespace fb
