#include "game/scenes/UnitView.hpp"

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/INode.hpp"
#include "game/battle/Node.hpp"
#include "game/battle/Unit.hpp"
#include "game/scenes/BallCharacter.hpp"
#include "game/scenes/BattleEffects.hpp"

namespace fb {

namespace {
float SmoothStep(float edge0, float edge1, float x) {
    if (edge1 <= edge0) {
        return x < edge0 ? 0.0f : 1.0f;
    }
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
// A unit seen further than this from where it was drawn last frame was put somewhere new by its sender.
constexpr float JumpDistance = 0.5f;
} // namespace

void UnitView::OnCreate() {
    Unit* unit = Object().GetComponent<Unit>();
    _unit = unit ? unit->GetHandle<Unit>() : Handle<Unit>();
    for (const char* name : {"Body", "Shade"}) {
        SceneObject* part = Object().FindChild(name);
        SpriteRenderer* r = part ? part->GetComponent<SpriteRenderer>() : nullptr;
        if (r) {
            _unmirrored.push_back(r->GetHandle<SpriteRenderer>());
        }
    }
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

float UnitView::LaneOffset() const {
    int lanes = std::max(_look.Lanes, 1);
    return (float(_lane % lanes) - float(lanes - 1) * 0.5f) * _look.LaneSpacing;
}

Vec2 UnitView::DrawnPosition() const {
    Unit* unit = _unit.Get();
    return (unit ? unit->Position() : Object().Position().XY()) + _offset;
}

void UnitView::OnStop() {
    // A unit stops either on its target (arrival) or anywhere else (an enemy unit touched it); one
    // put back in the pool unseen has no target and shows nothing.
    Unit* unit = _unit.Get();
    INode* target = unit ? unit->Target() : nullptr;
    ShowTrail(false);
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
        // Where the player saw it, which is its lane, not the battle's straight path.
        effects->Puff(at + _offset, colour);
    }
}

void UnitView::OnActivate() {
    // A unit is stopped (and asks for "Fight") also when it goes back to the pool unseen; that request
    // must not play when the unit flies again.
    if (Animator* a = _animator.Get()) {
        a->ResetTrigger(FightTrigger);
        a->Play(FlyState);
    }
    // Whatever the last flight left (a lane offset, a unit absorbed to nothing) must not show on the
    // first frame of the next one.
    _flightTarget.Reset();
    _targetNode.Reset();
    Pose(0, 1);
    FaceFlag();
}

void UnitView::StartFlight(INode& target, Vec2 at) {
    _flightTarget = HandleTo(target);
    Node* node = target.Object().GetComponent<Node>();
    _targetNode = node ? node->GetHandle<Node>() : Handle<Node>();
    _from = at;
    Vec2 d = target.WorldPosition() - at;
    _length = d.Length();
    _direction = _length > 0.00001f ? d / _length : Vec2{1, 0};
    // The unit's own frame may be turned to face the camera (and mirrored by its last arrival); it stays
    // so for the whole flight, so the flight's directions are taken into it once.
    Vec3 origin = Object().InverseTransformPoint({at, 0});
    Vec2 ahead = (Object().InverseTransformPoint({at + _direction, 0}) - origin).XY();
    _localSide = (Object().InverseTransformPoint({at + Vec2{-_direction.y, _direction.x}, 0}) - origin).XY();

    // The trail is a few soft dots behind the unit along its flight, smaller and fainter further back,
    // in its owner's colour lightened so it shows over the owner's own land too. Upright dots cost the
    // renderer far less than one turned streak.
    Unit* unit = _unit.Get();
    float k = ahead.Length();
    Vec2 back = k > 0.00001f ? -ahead / k : Vec2{-1, 0};
    k = k > 0.00001f ? k : 1.0f;
    Color c = unit ? BattleEffects::ColourOf(unit->Fraction()) : Color::White();
    Color light{0.5f + c.r * 0.5f, 0.5f + c.g * 0.5f, 0.5f + c.b * 0.5f, _look.TrailAlpha};
    for (std::size_t i = 0; i < _trail.size(); ++i) {
        SpriteRenderer* dot = _trail[i].Get();
        if (!dot || !dot->GetSprite()) {
            continue;
        }
        // 0 for the dot nearest the unit, 1 for the last.
        float t = _trail.size() > 1 ? float(i) / float(_trail.size() - 1) : 0.0f;
        float size = _look.TrailWidth * (1 - 0.4f * t) * k / dot->GetSprite()->WorldSize().x;
        dot->Object().SetLocalPosition({back * (_look.TrailLength * (0.3f + 0.7f * t) * k), 0});
        dot->Object().SetLocalScale({size, size, 1});
        dot->SetColor({light.r, light.g, light.b, light.a * (1 - 0.5f * t)});
    }
}

void UnitView::FaceFlag() {
    // The battle turns a unit to face where it last arrived; its flag (and the light on it) must still
    // read the right way round.
    bool mirrored = Object().LocalScale().x < 0;
    for (const Handle<SpriteRenderer>& part : _unmirrored) {
        if (SpriteRenderer* r = part.Get(); r && r->FlipX() != mirrored) {
            r->SetFlipX(mirrored);
        }
    }
}

void UnitView::ShowTrail(bool shown) {
    if (_trailShown == shown) {
        return;
    }
    _trailShown = shown;
    for (const Handle<SpriteRenderer>& dot : _trail) {
        if (SpriteRenderer* r = dot.Get()) {
            r->SetEnabled(shown);
        }
    }
}

void UnitView::Pose(float width, float scale) {
    _offset = Vec2{-_direction.y, _direction.x} * (LaneOffset() * width);
    _scale = scale;
    if (SceneObject* flight = _flight.Get()) {
        flight->SetLocalPosition({_localSide * (LaneOffset() * width), 0});
        flight->SetLocalScale({scale, scale, 1});
    }
}

void UnitView::OnAfterFrame() {
    Unit* unit = _unit.Get();
    INode* target = unit ? unit->Target() : nullptr;
    if (!unit || !target) {
        // Stopped: it stays where and as it was drawn while its death plays out.
        _flightTarget.Reset();
        ShowTrail(false);
        return;
    }
    Vec2 at = unit->Position();
    if (_flightTarget.Get() != target || (at - _lastAt).SqrLength() > JumpDistance * JumpDistance) {
        StartFlight(*target, at);
    }
    FaceFlag();
    _lastAt = at;

    Vec2 to = target->WorldPosition();
    float remaining = (to - at).Length();
    Node* node = _targetNode.Get();
    float radius = node ? BallRadius(*node, _look.CharacterScale) : 0;
    // Along the straight path, the lane opens after the start and closes before the target's ball; both
    // ramps share a short flight.
    float along = Vec2::Dot(at - _from, _direction);
    float open = std::min(_look.LaneOpen, _length * 0.4f);
    float close = std::min(_look.LaneClose, _length * 0.35f);
    float width = SmoothStep(0, open, along) * SmoothStep(radius, radius + close, remaining);
    float scale = SmoothStep(radius * _look.AbsorbInner, radius * _look.AbsorbOuter, remaining);
    Pose(width, scale);
    ShowTrail(scale > 0);
}

} // namespace fb
