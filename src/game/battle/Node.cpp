/*
 * Runs one battle node as a counter fed by three flows: a growth routine adds units over time, a
 * send routine launches them one by one, and arriving units add to or subtract from the count.
 * Each of these changes passes through SetUnitCount, which keeps the ball, markers and listeners
 * in step. When a hostile arrival empties the node, FractionChange hands it over and restarts the
 * routines.
 */
#include "game/battle/Node.hpp"

#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/battle/BattleHooks.hpp"
#include "game/battle/IUnit.hpp"
#include "game/battle/PoolUnits.hpp"
#include "game/battle/RegionShape.hpp"

namespace fb {

Node* Node::Create(World& world, const NodeTemplate& tmpl, const std::string& name, Vec3 position) {
    SceneObject* object = world.CreateObject(name);
    object->SetPosition(position);
    object->SetLocalScale({tmpl.Scale, tmpl.Scale, tmpl.Scale});
    object->SetLayer(tmpl.Layer);
    auto* collider = object->AddComponent<CircleCollider2D>();
    collider->SetRadius(tmpl.ColliderRadius);
    SceneObject* ball = world.CreateObject("MainBall", object);
    SceneObject* add = world.CreateObject("AddStatus", object);
    SceneObject* pause = world.CreateObject("PauseStatus", object);
    // The node keeps handles to its three children, so later code looks each one up and checks it
    // before use.
    auto* node = object->AddComponent<Node>();
    node->_mainBall = ball->GetHandle();
    node->_addStatus = add->GetHandle();
    node->_pauseStatus = pause->GetHandle();
    return node;
}

// At most one source is set, because each setter clears the other. Once a shape is gone its handle
// yields null, and so does this.
SpriteLayer* Node::Region() const {
    if (RegionShape* shape = _region.Get()) {
        return &shape->Layer;
    }
    return _looseRegion;
}

RegionShape* Node::Shape() const {
    return _region.Get();
}

void Node::SetRegion(SpriteLayer* region) {
    _region.Reset();
    _looseRegion = region;
}

void Node::SetRegionShape(RegionShape* region) {
    _looseRegion = nullptr;
    _region = region ? region->GetHandle<RegionShape>() : Handle<RegionShape>();
}

void Node::SetHat(const SpritePtr& sprite) {
    HatLayer.Sprite = sprite;
    _hat = sprite;
}

void Node::SetEye(const SpritePtr& sprite) {
    EyeLayer.Sprite = sprite;
    _eye = sprite;
}

void Node::SetMouth(const SpritePtr& sprite) {
    MouthLayer.Sprite = sprite;
    _mouth = sprite;
}

void Node::SetUnitCount(int value) {
    value = std::clamp(value, 0, UnitLimit);
    _unitCount = value;
    // The ball grows from 0.015 when empty to 0.03 at 25 units, then stays that size; 10 units
    // give 35 / 50 * 0.03 = 0.021.
    float s = std::clamp((float(value) + 25.0f) / 50.0f * 0.03f, 0.01f, 0.03f);
    if (SceneObject* ball = _mainBall.Get()) {
        ball->SetLocalScale({s, s, s});
    }
    // The markers follow a fixed 50, whatever this node's cap is.
    bool full = value >= StatusThreshold;
    if (SceneObject* add = _addStatus.Get()) {
        add->SetActive(!full);
    }
    if (SceneObject* pause = _pauseStatus.Get()) {
        pause->SetActive(full);
    }
    OnUnitCountChange.Raise(value);
}

Vec2 Node::WorldPosition() const {
    return Object().Position().XY();
}

void Node::SetPainter(const std::shared_ptr<IPainter>& painter) {
    _painter = painter;
    if (_painter) {
        _painter->PaintNode(*this);
    }
}

void Node::OnFirstFrame() {
    SetUnitCount(_unitCount);
    StartRoutine(AddUnitProcess());
}

// The rate is read once, after the opening wait, so a new holder's rate counts only because
// FractionChange starts this routine afresh. A rate of 2 adds a unit every 0.5 seconds. Growth
// pauses at _maxUnit, though reinforcements can go beyond it.
Routine Node::AddUnitProcess() {
    co_await WaitSeconds(2);
    float rate = _fraction == 0 ? _playerProduction : _fraction > 0 ? _computerProduction : 1.0f;
    double interval = 1.0 / double(rate);
    while (true) {
        _nodeAnimator.SetInteger("Idle", Random::Range(0, 3));
        if (_unitCount < _maxUnit) {
            SetUnitCount(SaturatingAdd(_unitCount, 1));
        }
        co_await WaitSeconds(interval);
    }
}

void Node::SendUnitsTo(INode& node) {
    StartRoutine(SendProcess(HandleTo(node)));
}

Routine Node::SendProcess(Handle<INode> target) {
    int countToSend = _unitCount;
    _nodeAnimator.SetTrigger("Attack");
    // The starting count caps the send even if units arrive meanwhile, and the last unit stays
    // home: 5 units with no arrivals send 4.
    for (int i = 0; i < countToSend && _unitCount > 1; ++i) {
        // Looked up again on each pass, since the target may disappear during the wait.
        INode* targetNode = target.Get();
        IUnit* unit = PoolUnits::GetUnit();
        if (!targetNode || !unit) {
            co_return;
        }
        unit->SetFraction(_fraction);
        unit->MoveTo(*targetNode);
        Vec2 own = WorldPosition();
        Vec2 d = targetNode->WorldPosition() - own;
        d = d.Length() > 0.00001f ? d.Normalized() : Vec2{0, 0};
        float r = Random::Value() - 0.5f;
        // Starts 0.1 towards the target, shifted sideways by up to 0.1 either way so the stream
        // spreads out.
        unit->SetHardPosition({own.x + 0.1f * d.x + 0.2f * r * d.y, own.y + 0.1f * d.y - 0.2f * r * d.x, 0});
        if (_painter) {
            _painter->PaintUnit(*unit);
        }
        unit->Activate();
        SetUnitCount(_unitCount - 1);
        co_await WaitSeconds(0.07);
    }
}

void Node::TakeUnit(IUnit& unit) {
    if (unit.Fraction() == _fraction) {
        SetUnitCount(SaturatingAdd(_unitCount, 1));
        return;
    }
    // The clamp holds an empty node at 0, so a single hostile unit captures it. Count listeners
    // run before the fraction changes.
    SetUnitCount(_unitCount - 1);
    _nodeAnimator.SetTrigger("Hit");
    if (_unitCount <= 0) {
        FractionChange(unit.Fraction());
    }
}

void Node::FractionChange(int fraction) {
    if (_fraction == 0) {
        BattleHooks::CallVibration(HapticPattern::Warning);
    }
    _maxUnit = 50;
    _fraction = fraction;
    OnFractionChange.Raise(fraction);
    // Ends the old holder's growth and any send still under way.
    StopAllRoutines();
    StartRoutine(AddUnitProcess());
    if (fraction == 0) {
        BattleHooks::CallVibration(HapticPattern::Success);
    }
}

} // namespace fb
