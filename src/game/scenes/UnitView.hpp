#pragma once
// A unit's visible side. Its "Fight" reaches the animator (the death puff), and a unit handed out again
// starts from the flying pose. In flight it is drawn in one of a few lanes beside the straight path the
// battle flies it on (the lane opens after it leaves its source and closes before its target, so the
// battle's own positions stay as they are), trails a few soft dots in its owner's colour, and sinks into
// the target's ball instead of showing around it while the battle flies it the last bit to the centre.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class Animator;
class BattleEffects;
class INode;
class Node;
class SpriteRenderer;
class Unit;

struct UnitLook {
    float CharacterScale = 7.8f;
    int Lanes = 3;
    // Between neighbouring lanes, in world units.
    float LaneSpacing = 0.22f;
    // A lane opens over this much flight after the start and closes over this much before the target's
    // ball (both shortened on short flights).
    float LaneOpen = 1.0f;
    float LaneClose = 0.8f;
    // The trail's reach behind the unit, its first dot's size and opacity (later dots are smaller and
    // fainter).
    float TrailLength = 0.5f;
    float TrailWidth = 0.16f;
    float TrailAlpha = 0.6f;
    // Inside the target's ball the unit shrinks away between these fractions of its radius.
    float AbsorbOuter = 0.95f;
    float AbsorbInner = 0.45f;
};

class UnitView : public Component {
public:
    static constexpr const char* FlyState = "Fly";
    static constexpr const char* FightTrigger = "Fight";
    // flight: the object the lane offset and the absorbing scale go on (the rig's parent); lane: which of
    // the look's lanes this unit flies in.
    UnitView(Handle<Animator> animator, Handle<SceneObject> flight, std::vector<Handle<SpriteRenderer>> trail,
             int lane, UnitLook look)
        : _animator(animator), _flight(flight), _trail(std::move(trail)), _lane(lane), _look(look) {}

    // Where the unit is drawn: its battle position plus the lane's offset.
    Vec2 DrawnPosition() const;
    // The drawn size against the full size: 1 in open flight, 0 once absorbed into the target.
    float DrawnScale() const { return _scale; }
    // How far from the straight path a unit of this lane flies at full width.
    float LaneOffset() const;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnAfterFrame() override;

private:
    // Units closer than this to their target when they stop have arrived (the flight's own arrival
    // test is at 0.1).
    static constexpr float ArrivalDistance = 0.15f;
    void OnStop();
    void StartFlight(INode& target, Vec2 at);
    // width: how far the lane is open (0 to 1); scale: the drawn size.
    void Pose(float width, float scale);
    void ShowTrail(bool shown);
    void FaceFlag();

    Handle<Unit> _unit;
    Handle<Animator> _animator;
    Handle<SceneObject> _flight;
    std::vector<Handle<SpriteRenderer>> _trail;
    // The flag and its shading, drawn unmirrored whichever way the unit faces.
    std::vector<Handle<SpriteRenderer>> _unmirrored;
    bool _trailShown = false;
    int _lane = 0;
    UnitLook _look;
    Handle<BattleEffects> _effects;
    bool _effectsLookedUp = false;

    // The flight being drawn: its target, where it started and its straight direction.
    Handle<INode> _flightTarget;
    Handle<Node> _targetNode;
    Vec2 _from, _direction, _lastAt;
    // One world unit to the flight's left, in the unit's own frame.
    Vec2 _localSide;
    float _length = 0;
    float _scale = 1;
    Vec2 _offset;
};

} // namespace fb
