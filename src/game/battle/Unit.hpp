#pragma once
// One unit: flies straight at its target in the physics step, dies with the first enemy unit it touches,
// and hands itself to its target on arrival.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/battle/BattleAnimator.hpp"
#include "game/battle/IUnit.hpp"

namespace fb {

class Rigidbody2D;
class World;

// How a unit object is built.
struct UnitTemplate {
    float Speed = 2;
    float ColliderRadius = 0.04f;
    int Layer = 9;
    // Layers Layer + 1 ... Layer + FractionLayers hold the units of fractions 0, 1, ...; units of other
    // fractions stay on Layer. The scene keeps units of one fraction layer from touching each other,
    // so streams of one fraction cost the physics nothing.
    int FractionLayers = 0;
    int LayerFor(int fraction) const {
        return fraction >= 0 && fraction < FractionLayers ? Layer + 1 + fraction : Layer;
    }
};

class Unit : public Component, public IUnit {
public:
    static constexpr const char* DeactivateCall = "Deactivate";

    static Unit* Create(World& world, const UnitTemplate& tmpl, SceneObject* parent, Quat rotation);

    int Fraction() const override { return _fraction; }
    void SetFraction(int fraction) override;
    SpriteLayer& SkinSprite() override { return _skinSprite; }
    bool IsActive() const override;
    float Speed() const override { return _speed; }
    void SetSpeed(float speed) override { _speed = speed; }
    Vec2 Position() const override;
    void SetPosition(Vec2 position) override;
    SceneObject& Object() const override { return Component::Object(); }
    void MoveTo(INode& node) override;
    void OnMoveEnd(INode& node) override;
    void Activate() override;
    void Disable() override;
    void SetHardPosition(const Vec3& pos) override;

    // The node it flies to, or nullptr when idle or stopped.
    INode* Target() const;
    BattleAnimator& Animator() { return _animator; }

protected:
    void OnPhysicsStep() override;
    void OnTriggerContact(Collider2D& other) override;

private:
    Rigidbody2D* Body() const;

    // What the flight reads every physics step first, side by side: a battle of thousands of units
    // reads these of each of them every step.
    Handle<Rigidbody2D> _body;
    Handle<INode> _target;
    float _speed = 2;
    float _offset = 0;
    int _fraction = -1;
    Handle<IUnit> _lastTouchUnit;
    UnitTemplate _template;
    SpriteLayer _skinSprite;
    BattleAnimator _animator;
};

} // namespace fb
