/*
 * Provides float value types with componentwise arithmetic and blending. Operations return new
 * values and leave their operands alone. Equality compares the floats exactly, with no tolerance,
 * and blend factors are not clamped.
 */
#pragma once
// Small value types of the scene: 2- and 3-vectors and colours.
#include <cmath>

namespace lumo {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Moves `from` towards `to` by at most `maxStep`.
    static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
        Vec3 d = to - from;
        float len = d.Length();
        // Returning `to` itself lands exactly on the target, with no overshoot or rounding. The
        // zero test prevents a division by zero when maxStep is negative. From (0, 0) to (3, 4)
        // the length is 5, so a step of 2 scales by 0.4 and gives (1.2, 1.6).
        if (len <= maxStep || len == 0.0f) return to;
        return from + d * (maxStep / len);
    }
    // A factor outside 0 to 1 extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    // Defaults to opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Alpha is blended like the other channels, without weighting them by it.
    static Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

// Widths of the four edges of a 9-sliced image, in the image's own units.
struct Border {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const Border&) const = default;
    // One positive edge is enough to count as a border; negative widths count as none.
    constexpr bool empty() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
};

}  // namespace lumo
