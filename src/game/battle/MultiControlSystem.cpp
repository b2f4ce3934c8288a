#include "game/battle/MultiControlSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/battle/ArrowPool.hpp"
#include "game/battle/BattleHooks.hpp"
#include "game/battle/NodeQuery.hpp"
#include "game/battle/PlayerCommands.hpp"

namespace fb {

namespace {
// The held pointer's path is probed at this spacing (world units), so a fast swipe between two frames
// still passes over what lies between; a very long jump is probed at no more points than this.
constexpr float ProbeStep = 0.05f;
// 400 steps of 0.05 cover 20 world units; on a longer path the points lie farther apart.
constexpr int MaxProbes = 400;

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float length2 = ab.SqrLength();
    // Clamping t keeps the nearest point between a and b; a path of no length would divide by
    // zero, so it is measured from a.
    float t = length2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}
} // namespace

std::vector<Node*> MultiControlSystem::Selection() const {
    std::vector<Node*> nodes;
    for (const auto& handle : _fromNodes) {
        nodes.push_back(handle.Get());
    }
    return nodes;
}

bool MultiControlSystem::Join(Node* node) {
    if (!node || node->Fraction() != _playerFraction ||
        std::any_of(_fromNodes.begin(), _fromNodes.end(), [&](const Handle<Node>& h) { return h == node; })) {
        return false;
    }
    // The line is taken before either list changes, so a failure here leaves both at the same
    // length.
    ArrowLine* line = ArrowPool::GetLine();
    if (!line) {
        return false;
    }
    _fromNodes.push_back(node->GetHandle<Node>());
    _fromLines.push_back(line->GetHandle<ArrowLine>());
    BattleHooks::CallVibration(HapticPattern::RigidImpact);
    return true;
}

void MultiControlSystem::JoinAlong(Vec2 from, Vec2 to) {
    float length = (to - from).Length();
    int probes = std::clamp(int(std::ceil(length / ProbeStep)), 1, MaxProbes);
    // The reach test is over the whole segment, so a ball the probes stay over is tested once.
    Node* lastBall = nullptr;
    for (int i = 0; i <= probes; ++i) {
        Vec2 at = from + (to - from) * (float(i) / float(probes));
        // Inside an own region the path joins its node; over a ball only near its middle, so a drag
        // that brushes a ball reaching over a border does not pick that ball up.
        Node* ball = NodeQuery::BallAt(Vec3{at, 0});
        if (!ball) {
            Join(NodeQuery::RegionAt(Vec3{at, 0}));
            continue;
        }
        if (ball == lastBall) {
            continue;
        }
        lastBall = ball;
        auto* collider = ball->Object().GetComponent<CircleCollider2D>();
        float reach = (collider ? collider->WorldRadius() : 0) * _joinFraction;
        if (DistanceToSegment(ball->WorldPosition(), from, to) <= reach) {
            Join(ball);
        }
    }
}

void MultiControlSystem::Drop() {
    for (const auto& line : _fromLines) {
        if (ArrowLine* l = line.Get()) {
            l->Shown = false;
        }
    }
    _fromNodes.clear();
    _fromLines.clear();
}

void MultiControlSystem::OnFrame() {
    mousePos = NodeQuery::PointerWorld();
    Vec2 pointer = mousePos.XY();
    if (Input::PointerDown()) {
        // A gather starts on one of the player's own nodes, anywhere over it, as a single drag does.
        _lastPointer = pointer;
        if (_fromNodes.empty()) {
            Join(NodeQuery::At(mousePos));
        }
    } else if (Input::PointerHeld() && !_fromNodes.empty()) {
        JoinAlong(_lastPointer, pointer);
        _lastPointer = pointer;
    }
    PlayerCommands::AtSendPoint(GetWorld(), _playerFraction);
    if (Input::PointerCancelled()) {
        // A second finger: the gather becomes a pinch and sends nothing.
        Drop();
    }
    if (Input::PointerUp()) {
        std::vector<Node*> senders;
        if (Node* target = NodeQuery::At(mousePos)) {
            for (const auto& handle : _fromNodes) {
                Node* node = handle.Get();
                if (node && node != target && node->Fraction() == _playerFraction) {
                    senders.push_back(node);
                }
            }
            if (!senders.empty()) {
                PlayerCommands::Send(GetWorld(), _playerFraction, senders, *target);
            }
        }
        const bool sent = !senders.empty();
        Drop();
        if (sent) {
            BattleHooks::CallVibration(HapticPattern::LightImpact);
        }
    }
    for (std::size_t i = 0; i < _fromLines.size();) {
        Node* node = _fromNodes[i].Get();
        ArrowLine* line = _fromLines[i].Get();
        if (node && node->Fraction() == _playerFraction) {
            if (line) {
                Vec2 from = node->WorldPosition();
                line->Points = {Vec3{from.x, from.y, 0}, mousePos + Vec3{0, 0, 10}};
            }
            ++i;
            continue;
        }
        if (line) {
            line->Shown = false;
        }
        _fromNodes.erase(_fromNodes.begin() + std::ptrdiff_t(i));
        _fromLines.erase(_fromLines.begin() + std::ptrdiff_t(i));
    }
}

} // namespace fb
