/*
 * Evaluates a value over time from keys that are sorted once, at construction. Evaluate holds the
 * end values outside the key range, finds the two keys around the time, and blends them either
 * linearly or with a cubic whose tangents come from the neighbouring keys.
 */
#include "engine/animation/AnimationCurve.hpp"

#include <algorithm>

namespace fb {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, bool smooth)
    : _keys(std::move(keys)), _smooth(smooth) {
    // Stable, so keys that share a time keep their given order, which decides the value on each
    // side of a jump.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.Time < b.Time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, false);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c({{t0, v0}, {t1, v1}}, true);
    c._flatEnds = true;
    return c;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    if (time <= _keys.front().Time) {
        return _keys.front().Value;
    }
    if (time >= _keys.back().Time) {
        return _keys.back().Value;
    }
    // The two returns above leave a time strictly between the first and last key, so the loop
    // stops without a bounds check.
    std::size_t i = 1;
    while (_keys[i].Time < time) {
        ++i;
    }
    const CurveKey& a = _keys[i - 1];
    const CurveKey& b = _keys[i];
    float span = b.Time - a.Time;
    if (span <= 0) {
        return b.Value;
    }
    float u = (time - a.Time) / span;
    if (!_smooth) {
        return a.Value + (b.Value - a.Value) * u;
    }
    // Catmull-Rom style tangents from the neighbours (flat at the ends when asked).
    auto slope = [&](std::size_t k) -> float {
        if (_flatEnds && (k == 0 || k + 1 == _keys.size())) {
            return 0;
        }
        std::size_t lo = k == 0 ? 0 : k - 1;
        std::size_t hi = k + 1 < _keys.size() ? k + 1 : k;
        float dt = _keys[hi].Time - _keys[lo].Time;
        return dt > 0 ? (_keys[hi].Value - _keys[lo].Value) / dt : 0;
    };
    // Slopes are per unit of time while u runs from 0 to 1, hence the scaling by span.
    // EaseInOut(0, 0, 1, 10) has zero slopes, so at 0.25 it gives 1.5625 where a line gives 2.5.
    float m0 = slope(i - 1) * span;
    float m1 = slope(i) * span;
    float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.Value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.Value +
           (u3 - u2) * m1;
}

} // namespace fb
