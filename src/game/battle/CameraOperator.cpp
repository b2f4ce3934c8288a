/*
 * Blends a camera from the pose it had at activation to a target pose, and back on deactivation.
 * Each direction stops the running move, builds a start and an end pose and starts Move on the
 * shared runner under a new move id. Move works on handles and copied poses, so it can go on
 * without the component. OnActivate has to run before OnDeactivate, since it captures the pose
 * that the way back ends at.
 */
#include "game/battle/CameraOperator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/battle/BattleHooks.hpp"

namespace fb {

namespace {

// The normalised linear blend, taking the short way round.
Quat Nlerp(const Quat& a, const Quat& b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation, so a negative dot product flips b to
    // blend along the shorter arc.
    const float s = dot < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
           a.w + (s * b.w - a.w) * t};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len > 0) {
        q = {q.x / len, q.y / len, q.z / len, q.w / len};
    }
    return q;
}
} // namespace

Camera* CameraOperator::ResolveCamera() const {
    if (Camera* camera = _camera.Get()) {
        return camera;
    }
    return Camera::Main();
}

void CameraOperator::SetCurrentStateAsTarget() {
    Camera* camera = ResolveCamera();
    if (!camera) {
        return;
    }
    _targetPosition = camera->Object().Position();
    _targetRotation = camera->Object().EulerAngles();
    _targetCamSize = camera->OrthographicSize();
}

Vec3 CameraOperator::TargetPoint() const {
    if (SceneObject* target = _target.Get()) {
        return {0, target->Position().y, 1};
    }
    return _targetPosition;
}

bool CameraOperator::IsMoving() const {
    // Move never clears _transition, so the handle alone cannot tell a finished move; the ids
    // match once the latest move has ended.
    return _transition && _finishedMoveId != _moveId;
}

void CameraOperator::StopMove() {
    if (_transition) {
        BattleHooks::Stop(_transition);
        _transition = {};
    }
}

void CameraOperator::OnActivate() {
    StopMove();
    Camera* camera = ResolveCamera();
    if (!camera) {
        return;
    }
    SceneObject* obj = _obj.Get();
    // Without an object to move, the camera's own position is the one to come back to.
    _defaultPosition = obj ? obj->Position() : camera->Object().Position();
    _defaultRotation = camera->Object().EulerAngles();
    _defaultCamSize = camera->OrthographicSize();

    const Pose from{_defaultPosition, Quat::Euler(_defaultRotation), _defaultCamSize};
    const Pose to{TargetPoint(), Quat::Euler(_targetRotation), _targetCamSize};
    // With a target only the position goes to _obj; the camera itself still gets the rotation and
    // the size.
    Handle<SceneObject> mover = _target ? _obj : camera->Object().GetHandle();
    _transition = BattleHooks::Run(Move(GetHandle<CameraOperator>(), camera->GetHandle<Camera>(), mover, from,
                                        to, _animationSpeed, ++_moveId));
}

void CameraOperator::OnDeactivate() {
    StopMove();
    Camera* camera = ResolveCamera();
    if (!camera) {
        return;
    }
    // The way back starts at the full target pose, whatever point the forward move had reached.
    const Pose from{TargetPoint(), Quat::Euler(_targetRotation), _targetCamSize};
    const Pose to{_defaultPosition, Quat::Euler(_defaultRotation), _defaultCamSize};
    Handle<SceneObject> mover = _target ? _obj : camera->Object().GetHandle();
    _transition = BattleHooks::Run(Move(GetHandle<CameraOperator>(), camera->GetHandle<Camera>(), mover, from,
                                        to, _animationSpeed, ++_moveId));
}

void CameraOperator::OnDestroyed() {
    // Drops the handle without calling Stop, so a way back that is already running can finish.
    _transition = {};
}

Routine CameraOperator::Move(Handle<CameraOperator> self, Handle<Camera> camera, Handle<SceneObject> mover,
                             Pose from, Pose to, float speed, std::uint64_t moveId) {
    float t = 0;
    while (true) {
        Camera* cam = camera.Get();
        if (!cam) {
            break;
        }
        const float e = Clamp01(t);
        if (SceneObject* moved = mover.Get()) {
            moved->SetPosition(Vec3::Lerp(from.Position, to.Position, e));
        }
        cam->Object().SetRotation(Nlerp(from.Rotation, to.Rotation, e));
        cam->SetOrthographicSize(from.Size + e * (to.Size - from.Size));
        // Tested after the pose is applied, so the last pass runs with e clamped to 1. At speed 3
        // and 0.1 s frames t goes 0, 0.3, 0.6, 0.9, 1.2, and the fifth pass ends the move.
        if (t > 1) {
            break;
        }
        co_await NextFrame();
        t += Time::DeltaTime() * speed;
    }
    if (CameraOperator* op = self.Get()) {
        // The maximum keeps an older move that ends late from lowering the id. A move cut short by
        // a lost camera gets here too, so IsMoving does not stay true.
        op->_finishedMoveId = std::max(op->_finishedMoveId, moveId);
    }
}
} // namespace fb
