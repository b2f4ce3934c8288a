/*
 * Carries a battle node's changes over to what the player sees and hears. Triggers arrive through
 * a callback set at creation, the idle number is copied across on each frame, and changes of
 * fraction arrive through a subscription. The animator and sounder are looked up through their
 * handles at each use, so a missing one drops only its own part.
 */
#include "game/scenes/NodeView.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/battle/BallSounder.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/NodeIdleAnimationSelector.hpp"
#include "game/scenes/BattleEffects.hpp"
#include "game/scenes/CountBadgeView.hpp"

namespace fb {

void NodeView::OnCreate() {
    Node* node = Object().GetComponent<Node>();
    if (!node) {
        return;
    }
    _fraction = node->Fraction();
    _node = node->GetHandle<Node>();
    // The callback holds a handle, not a bare pointer, so a trigger that comes after this view is
    // gone does nothing.
    Handle<NodeView> self = GetHandle<NodeView>();
    node->NodeAnimator().OnTrigger = [self](const std::string& name) {
        if (NodeView* view = self.Get()) {
            view->OnTrigger(name);
        }
    };
    node->OnFractionChange.Subscribe([this](int fraction) { OnFractionChange(fraction); }, this);
}

void NodeView::OnFrame() {
    Node* node = _node.Get();
    Animator* animator = _animator.Get();
    if (!node || !animator) {
        return;
    }
    const char* idle = NodeIdleAnimationSelector::IdleParameter;
    animator->SetInteger(idle, node->NodeAnimator().GetInteger(idle));
}

void NodeView::OnTrigger(const std::string& name) {
    if (Animator* animator = _animator.Get()) {
        animator->SetTrigger(name);
    }
    BallSounder* sounder = _sounder.Get();
    if (!sounder) {
        return;
    }
    if (name == "Hit") {
        sounder->PlayDamage();
    } else if (name == "Attack") {
        sounder->PlayAttack();
    }
}

void NodeView::OnFractionChange(int fraction) {
    // The start fractions are set before the battle runs; only changes of hands reach this.
    int previous = _fraction;
    // Stored before the early return below, so the next change knows its previous owner even when
    // there is no sounder.
    _fraction = fraction;
    if (BattleEffects* effects = BattleEffects::Find()) {
        // Lighter than the region it bursts over, so it reads on the new colour.
        Color c = BattleEffects::ColourOf(fraction);
        // Channels from 0 to 1 land between 0.6 and 1: 0.5 becomes 0.8.
        effects->Ring(Object().Position().XY(), {0.6f + c.r * 0.4f, 0.6f + c.g * 0.4f, 0.6f + c.b * 0.4f, 1});
    }
    if (auto* badge = Object().GetComponent<CountBadgeView>()) {
        badge->Pop();
    }
    BallSounder* sounder = _sounder.Get();
    if (!sounder) {
        return;
    }
    // From 2 to 0 plays the gain, from 0 to 2 the loss, and from 1 to 2 neither.
    if (fraction == 0) {
        sounder->PlayGet();
    } else if (previous == 0) {
        sounder->PlayLose();
    }
}

} // namespace fb
