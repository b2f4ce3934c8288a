#pragma once
// The first-level hand that strokes from the player's node to its neighbour. The first release anywhere
// hides it and marks the tutorial finished for good, which lets the computer opponents move.

#include "engine/animation/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace fb {

class GameManager;

class TutorialArrow : public Component {
public:
    static constexpr const char* FinishKey = "TUTOR_FINISH";
    static constexpr float Lift = 0.1f;

    // Set at battle start from the stage controller's tutorial points.
    Vec2 StartPos{};
    Vec2 EndPos{};
    // The battle told when the tutorial is done, so its computers start moving.
    void SetManager(Handle<GameManager> manager) { _manager = manager; }

    // Scene-set: progress of a stroke over time, 0 at the start point and 1 at the end point.
    void SetAnimationCurve(AnimationCurve curve) { _animationCurve = std::move(curve); }
    // Length of one stroke in seconds (2 by default).
    void SetTimer(float seconds) { _timer = seconds; }

    float T() const { return _t; }
    // True once the tutorial has been finished in this or an earlier run (the stored mark).
    static bool IsFinished();

protected:
    void OnFrame() override;

private:
    Handle<GameManager> _manager;
    AnimationCurve _animationCurve;
    float _t = 0;
    float _timer = 2;
};

} // namespace fb
