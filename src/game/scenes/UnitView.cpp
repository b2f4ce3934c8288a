#include "game/scenes/UnitView.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/INode.hpp"
#include "game/battle/Unit.hpp"
#include "game/scenes/BattleEffects.hpp"

namespace fb {

void UnitView::OnCreate() {
    Unit* unit = Object().GetComponent<Unit>();
    if (!unit) {
        return;
    }
    Handle<Animator> animator = _animator;
    Handle<UnitView> self = GetHandle<UnitView>();
    unit->Animator().OnTrigger = [animator, self](const std::string& name) {
        if (Animator* a = animator.Get()) {
            a->SetTrigger(name);
        }
        if (UnitView* view = self.Get(); view && name == FightTrigger) {
            view->OnStop();
        }
    };
}

void UnitView::OnStop() {
    // A unit stops either on its target (arrival) or anywhere else (an enemy unit touched it); one
    // put back in the pool unseen has no target and shows nothing.
    Unit* unit = Object().GetComponent<Unit>();
    INode* target = unit ? unit->Target() : nullptr;
    if (!target) {
        return;
    }
    if (!_effectsLookedUp) {
        // Looked up once: a full search on every stop would cost more than the effect.
        _effectsLookedUp = true;
        if (BattleEffects* found = BattleEffects::Find()) {
            _effects = found->GetHandle<BattleEffects>();
        }
    }
    BattleEffects* effects = _effects.Get();
    if (!effects) {
        return;
    }
    Color colour = BattleEffects::ColourOf(unit->Fraction());
    Vec2 at = unit->Position();
    if ((target->WorldPosition() - at).SqrLength() <= ArrivalDistance * ArrivalDistance) {
        effects->Flash(target->WorldPosition(),
                       {0.75f + colour.r * 0.25f, 0.75f + colour.g * 0.25f, 0.75f + colour.b * 0.25f, 1});
    } else {
        effects->Puff(at, colour);
    }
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
