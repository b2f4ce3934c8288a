#pragma once
// One unit in the battle: flies at a node, dies on touching an enemy unit, hands itself to its target.

#include "engine/core/Math.hpp"
#include "game/battle/IFractionObject.hpp"
#include "game/battle/IPaintable.hpp"

namespace fb {

class SceneObject;
class INode;

class IUnit : public virtual IFractionObject, public virtual IPaintable {
public:
    // True while the unit's object is active: flying, or stopped and playing its death.
    virtual bool IsActive() const = 0;
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual Vec2 Position() const = 0;
    virtual void SetPosition(Vec2 position) = 0;
    virtual SceneObject& Object() const = 0;
    // Aims at node with a fresh vertical offset.
    virtual void MoveTo(INode& node) = 0;
    // Arrival: hands this unit to node.
    virtual void OnMoveEnd(INode& node) = 0;
    virtual void Activate() = 0;
    // Stops the unit; it disappears now (no target) or after its death animation.
    virtual void Disable() = 0;
    // Puts the unit at pos directly (spawn).
    virtual void SetHardPosition(const Vec3& pos) = 0;
};

} // namespace fb
