/*
 * Runs a unit from launch to removal. MoveTo sets the target, and each physics step steers the
 * body towards it until the unit arrives or touches a unit of another fraction. Both endings go
 * through Disable, which stops the body, triggers the fight animation and schedules the switch-off
 * that Activate cancels on reuse. The target handle is the flight's on-switch: once it is empty,
 * the physics step does nothing.
 */
#include "game/battle/Unit.hpp"

#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/battle/INode.hpp"

namespace fb {

Unit* Unit::Create(World& world, const UnitTemplate& tmpl, SceneObject* parent, Quat rotation) {
    SceneObject* object = world.CreateObject("Unit", parent);
    object->SetPosition({0, 0, 0});
    object->SetRotation(rotation);
    object->SetLayer(tmpl.Layer);
    auto* body = object->AddComponent<Rigidbody2D>();
    auto* collider = object->AddComponent<CircleCollider2D>();
    collider->SetRadius(tmpl.ColliderRadius);
    auto* unit = object->AddComponent<Unit>();
    unit->_speed = tmpl.Speed;
    // Kept because SetFraction needs the layer numbers later.
    unit->_template = tmpl;
    unit->_body = body->GetHandle<Rigidbody2D>();
    return unit;
}

void Unit::SetFraction(int fraction) {
    _fraction = fraction;
    // Without fraction layers the layer given by Create stays. With Layer 9 and three of them,
    // fraction 0 goes to 10, 2 to 12 and -1 to 9.
    if (_template.FractionLayers > 0) {
        Object().SetLayer(_template.LayerFor(fraction));
    }
}

Rigidbody2D* Unit::Body() const {
    // Looked up by type only for a unit not made by Create; the flight asks for it every physics step.
    if (Rigidbody2D* body = _body.Get()) {
        return body;
    }
    return Object().GetComponent<Rigidbody2D>();
}

bool Unit::IsActive() const {
    return Object().ActiveSelf();
}

Vec2 Unit::Position() const {
    return Object().Position().XY();
}

void Unit::SetPosition(Vec2 position) {
    Object().SetPosition({position, Object().Position().z});
}

INode* Unit::Target() const {
    return _target.Get();
}

void Unit::MoveTo(INode& node) {
    _target = HandleTo(node);
    // For random values from 0 to 1 this shifts the aim by up to 0.05 up or down, so units sent to
    // one node do not all fly the same line.
    _offset = (Random::Value() - 0.5f) * 0.1f;
}

void Unit::SetHardPosition(const Vec3& pos) {
    Object().SetPosition(pos);
}

void Unit::Activate() {
    // A unit handed out again within the 2 s of its last stop must not be switched off by that old
    // schedule.
    CancelCall(DeactivateCall);
    Object().SetActive(true);
}

void Unit::Disable() {
    if (!Target()) {
        Object().SetActive(false);
    }
    // The object stays active until the scheduled call, so a body left with its velocity would
    // drift on during the animation.
    if (Rigidbody2D* body = Body()) {
        body->SetVelocity({0, 0});
    }
    _animator.SetTrigger("Fight");
    ScheduleCall(DeactivateCall, 2.0, [this] { Object().SetActive(false); });
}

void Unit::OnPhysicsStep() {
    INode* target = Target();
    if (!target) {
        return;
    }
    Vec2 aim = target->WorldPosition() + Vec2{0, _offset};
    Vec2 d = aim - Position();
    float dist2 = d.SqrLength();
    float length = std::sqrt(dist2);
    // Avoids dividing by a length near zero when the unit already stands on its aim.
    Vec2 direction = length > 0.00001f ? d / length : Vec2{0, 0};
    if (Rigidbody2D* body = Body()) {
        // Speed is not the velocity itself: the default 2 gives (2 + 1) * 0.4 = 1.2.
        body->SetVelocity(direction * (_speed + 1.0f) * 0.4f);
    }
    // A squared distance, so arrival means within 0.1 of the shifted aim.
    if (dist2 < 0.01f) {
        OnMoveEnd(*target);
        Disable();
        // Cleared only after Disable, which hides a unit without a target at once instead of
        // leaving it its two seconds.
        _target.Reset();
    }
}

void Unit::OnMoveEnd(INode& node) {
    Vec3 scale = Object().LocalScale();
    // Taking the absolute value first makes the facing independent of earlier flips; only a node
    // to the left mirrors the unit.
    scale.x = std::fabs(scale.x);
    if (node.WorldPosition().x < Position().x) {
        scale.x = -scale.x;
    }
    Object().SetLocalScale(scale);
    node.TakeUnit(*this);
    // Compared after TakeUnit, so the node's fraction at that moment decides. A unit that joins
    // its own side vanishes at once.
    if (node.Fraction() == _fraction) {
        Object().SetActive(false);
    }
}

void Unit::OnTriggerContact(Collider2D& other) {
    Unit* otherUnit = other.Object().GetComponent<Unit>();
    if (!otherUnit) {
        return;
    }
    // Recorded for units of the same fraction too, before the check that lets them pass each
    // other.
    _lastTouchUnit = otherUnit->GetHandle<IUnit>();
    if (otherUnit->Fraction() == _fraction) {
        return;
    }
    // Stops both sides from this one callback, so the other unit ends even if its own has not run
    // yet.
    otherUnit->Disable();
    Disable();
    _target.Reset();
    if (Rigidbody2D* body = Body()) {
        body->SetVelocity({0, 0});
    }
}

} // namespace fb
