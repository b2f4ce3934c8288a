#pragma once
// A curve of keyframes evaluated by time: piecewise cubic (smooth tangents) or linear between keys,
// clamped to the first and last key outside their range.

#include <vector>

namespace fb {

struct CurveKey {
    float Time = 0;
    float Value = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys, bool smooth = true);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Starts and ends flat: the usual ease in and out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<CurveKey> _keys;
    bool _smooth = true;
    bool _flatEnds = false;
};

} // namespace fb
