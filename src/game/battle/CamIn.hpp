#pragma once
// The opening zoom: the main camera starts close in at size 10 and follows a curve out to the stage's
// screen size; the component removes itself once the zoom is over.

#include "engine/animation/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/render/Camera.hpp"

namespace fb {

class CamIn : public Component {
public:
    static constexpr float StartSize = 10;

    // Scene-set: the zoom's shape over time; expected to end at 1.
    void SetAnimationCurve(AnimationCurve curve) { _animationCurve = std::move(curve); }
    // Set by the stage controller to the stage's screen size.
    void SetSize(float size) { _size = size; }
    // The widest the camera may show while zooming (0: no limit). A zoom that would start wider starts
    // there instead, and keeps its curve's easing over the shorter move; it never goes below its end size.
    void SetLargestSize(float size) { _largest = size; }
    // Length of the zoom in seconds (3 by default).
    void SetTime(float time) { _time = time; }

    float Size() const { return _size; }
    float LargestSize() const { return _largest; }
    // The camera's size at this time of the zoom.
    float SizeAt(float t) const;
    float Time() const { return _time; }
    float T() const { return _t; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    AnimationCurve _animationCurve;
    Handle<Camera> _cam;
    float _size = 0;
    float _largest = 0;
    float _t = 0;
    float _time = 3;
};

} // namespace fb
