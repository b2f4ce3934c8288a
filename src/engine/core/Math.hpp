/*
 * Small value types for float geometry and colour, plus a few integer and interpolation helpers,
 * nearly all of it inline. A Vec2 turns into a Vec3 with z at 0 without a cast, and XY drops z
 * again. Rotations are built from degrees by Quat::AxisAngle or Quat::Euler, combined with *,
 * applied with Rotate and read back by ToEuler. The types hold plain numbers and share no state.
 * The quaternion code relies on unit length and does not restore it.
 */
#pragma once
// Small vector, quaternion and colour types for the engine and the game.

#include <algorithm>
#include <climits>
#include <cmath>

namespace fb {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A length of 1e-12 or less gives the zero vector instead of a division by almost nothing, so
    // the result is not always of length 1.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Rotation. Euler angles are in degrees, applied about Z, then X, then Y (a world-fixed order), the
// convention the stage files and the camera use.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // The axis must already have length 1, since it is scaled only by the sine of the half angle.
    static Quat AxisAngle(Vec3 axis, float degrees) {
        float h = degrees * Deg2Rad * 0.5f, s = std::sin(h);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    static Quat Euler(Vec3 deg) {
        // The right factor of a product turns the vector first, hence Z stands last. ToEuler
        // assumes this same order, so the two must change together.
        return AxisAngle({0, 1, 0}, deg.y) * AxisAngle({1, 0, 0}, deg.x) * AxisAngle({0, 0, 1}, deg.z);
    }
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // The product q * v * inverse(q) written as two cross products, which holds only for a unit
    // quaternion. For 90 degrees about Z and v = (1, 0, 0), t * w is (0, 1, 0) and the last cross
    // product is (-1, 0, 0), giving (0, 1, 0).
    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // This is the conjugate, which equals the inverse only at length 1.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Euler angles (degrees) in the same Z-X-Y convention, each in [0, 360).
    Vec3 ToEuler() const;
};

inline Vec3 Quat::ToEuler() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m12 = 2 * (y * z - w * x);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // With X within about a degree of 90 or -90, Y and Z turn about the same line and only their
    // combination can be recovered. The other branch gives it all to Y: Euler angles (90, 50, 20)
    // come back as about (90, 30, 0).
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        ay = std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
        az = 0;
    }
    // fmod keeps the sign, so a negative angle gets a full turn added: -90 becomes 270.
    auto wrap = [](float d) {
        d = std::fmod(d, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ax * Rad2Deg), wrap(ay * Rad2Deg), wrap(az * Rad2Deg)};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so two rectangles that touch both contain the points on
    // their shared edge.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

// Nearest integer, an exact half going to the even neighbour; every float-to-count conversion uses it.
int RoundToInt(double value);

// Integer arithmetic on values that come from the stores, the console or data files, which can hold
// anything: results past the int limits stop at the limit instead of wrapping (which is undefined).
constexpr int SaturateToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}
// Widening a first makes the addition 64-bit, so it cannot overflow before the limit is applied.
constexpr int SaturatingAdd(int a, int b) {
    return SaturateToInt((long long)a + b);
}

// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(10, 20, 1.5) is 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace fb
