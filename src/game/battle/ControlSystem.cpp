/*
 * Turns one pointer drag into a send order. A press stores the source node, each frame redraws the
 * arrow from it, and a release over another node passes both to PlayerCommands. Drop ends the drag
 * in every case by clearing the source and hiding the arrow.
 */
#include "game/battle/ControlSystem.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "game/battle/BattleHooks.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/battle/PlayerCommands.hpp"

namespace fb {

void ControlSystem::OnCreate() {
    SceneObject* line = GetWorld().CreateObject("Arrow", &Object());
    _arrow = line->AddComponent<ArrowLine>()->GetHandle<ArrowLine>();
}

void ControlSystem::Drop() {
    _prevNode.Reset();
    if (ArrowLine* arrow = _arrow.Get()) {
        arrow->Shown = false;
    }
}

void ControlSystem::OnFrame() {
    mousePos = NodeQuery::PointerWorld();
    ArrowLine* arrow = _arrow.Get();
    if (Node* source = _prevNode.Get(); source && arrow) {
        Vec2 from = source->WorldPosition();
        arrow->Points = {Vec3{from.x, from.y, 0}, mousePos + Vec3{0, 0, 10}};
        arrow->Shown = true;
    }
    // With the pointer neither held nor down, _currNode keeps the last node seen, which the
    // release below relies on.
    if (Input::PointerHeld() || Input::PointerDown()) {
        Node* hit = NodeQuery::At(mousePos);
        _currNode = hit ? hit->GetHandle<Node>() : Handle<Node>();
        // A source captured during the drag ends it; only a new press can start another.
        if (Node* source = _prevNode.Get(); source && source->Fraction() != _playerFraction) {
            _currNode.Reset();
            Drop();
        }
    }
    if (Input::PointerDown()) {
        Node* current = _currNode.Get();
        if (!_prevNode && current && current->Fraction() == _playerFraction) {
            _prevNode = current->GetHandle<Node>();
            BattleHooks::CallVibration(HapticPattern::RigidImpact);
        }
    }
    PlayerCommands::AtSendPoint(GetWorld(), _playerFraction);
    // Checked before the release, so a cancel and a release in the same frame send nothing.
    if (Input::PointerCancelled()) {
        // A second finger: the press becomes a pinch and sends nothing.
        _currNode.Reset();
        Drop();
    }
    if (Input::PointerUp()) {
        Node* source = _prevNode.Get();
        Node* current = _currNode.Get();
        // Kept in a variable, because the second vibration comes after Drop has cleared the
        // source.
        bool send = source && current && source != current && source->Fraction() == _playerFraction;
        if (send) {
            PlayerCommands::Send(GetWorld(), _playerFraction, {source}, *current);
        }
        Drop();
        if (send) {
            BattleHooks::CallVibration(HapticPattern::LightImpact);
        }
    }
}

} // namespace fb
