#pragma once
// A node of the battle map: owned by a fraction, holds units, grows, sends and receives them.

#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "game/battle/BattleAnimator.hpp"
#include "game/battle/IFractionObject.hpp"
#include "game/battle/IPaintable.hpp"
#include "game/battle/IPainter.hpp"
#include "game/battle/SpriteLayer.hpp"

namespace fb {

class SceneObject;
class IUnit;

class INode : public virtual IFractionObject, public virtual IPaintable {
public:
    virtual SceneObject& Object() const = 0;
    // The region's shape on the map, or nullptr when the node stands on no region.
    virtual SpriteLayer* Region() const = 0;
    virtual void SetRegion(SpriteLayer* region) = 0;
    virtual SpritePtr Hat() const = 0;
    virtual void SetHat(const SpritePtr& sprite) = 0;
    virtual SpritePtr Eye() const = 0;
    virtual void SetEye(const SpritePtr& sprite) = 0;
    virtual SpritePtr Mouth() const = 0;
    virtual void SetMouth(const SpritePtr& sprite) = 0;
    virtual BattleAnimator& NodeAnimator() = 0;
    virtual void SetNodeAnimator(BattleAnimator animator) = 0;
    virtual int UnitCount() const = 0;
    virtual Vec2 WorldPosition() const = 0;
    virtual IPainter* Painter() const = 0;
    // Stores the painter and paints this node with it at once.
    virtual void SetPainter(const std::shared_ptr<IPainter>& painter) = 0;
    virtual int MaxUnit() const = 0;
    virtual void SetMaxUnit(int maxUnit) = 0;
    // One unit arrives: reinforces, or takes one away and captures at zero.
    virtual void TakeUnit(IUnit& unit) = 0;
    // Starts sending this node's units to node; several sends may run at once.
    virtual void SendUnitsTo(INode& node) = 0;
    // The node changes hands.
    virtual void FractionChange(int fraction) = 0;
    // Raised with the new fraction after every change of hands.
    virtual Event<int>& FractionChanged() = 0;
};

} // namespace fb
