#pragma once
// Moves the camera to a panel's pose when the panel opens and back when it closes. The moves run on the
// shared routine runner, so the way back still plays while this component is being deactivated.

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace fb {

class CameraOperator : public Component {
public:
    // Scene-set: the camera to move; unset means the main camera at activation.
    void SetCamera(Handle<Camera> camera) { _camera = camera; }
    void SetTargetPosition(Vec3 position) { _targetPosition = position; }
    // Euler angles in degrees.
    void SetTargetRotation(Vec3 eulerDegrees) { _targetRotation = eulerDegrees; }
    void SetTargetCamSize(float size) { _targetCamSize = size; }
    // Progress per second; 3 makes a move take a third of a second.
    void SetAnimationSpeed(float speed) { _animationSpeed = speed; }
    // Optional: with a target, `obj` moves to (0, target's y, 1) instead of the camera moving.
    void SetTarget(Handle<SceneObject> target) { _target = target; }
    void SetObj(Handle<SceneObject> obj) { _obj = obj; }

    // Stores the camera's current position, Euler angles and orthographic size as the target pose.
    void SetCurrentStateAsTarget();

    // True while a move started by this component is still running on the runner.
    bool IsMoving() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    struct Pose {
        Vec3 Position;
        Quat Rotation;
        float Size = 0;
    };
    static Routine Move(Handle<CameraOperator> self, Handle<Camera> camera, Handle<SceneObject> mover,
                        Pose from, Pose to, float speed, std::uint64_t moveId);
    Camera* ResolveCamera() const;
    Vec3 TargetPoint() const;
    void StopMove();

    Handle<Camera> _camera;
    Vec3 _targetPosition{};
    Vec3 _targetRotation{};
    float _targetCamSize = 5;
    float _animationSpeed = 3;
    Handle<SceneObject> _target;
    Handle<SceneObject> _obj;
    Vec3 _defaultPosition{};
    Vec3 _defaultRotation{};
    float _defaultCamSize = 5;
    RoutineHandle _transition;
    std::uint64_t _moveId = 0;
    std::uint64_t _finishedMoveId = 0;
};

} // namespace fb
