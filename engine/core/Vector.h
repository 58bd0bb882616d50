/*
 * Small value types for 2D and 3D vectors, axis-aligned boxes and colours, with the arithmetic
 * built on them. The compound operators are written through the plain ones, so a formula stands in
 * one place. A Vector2 becomes a Vector3 implicitly with z 0, while the way back must be spelled
 * out because it drops z. Vector equality goes through Approximately and so is tolerant, while
 * colour equality is exact.
 */
#pragma once

#include <cmath>
#include <cstddef>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Divides by the length, so (3, 4) with length 5 becomes (0.6, 0.8). At a length of 1e-5 or
    // less the result is the zero vector, which keeps the division away from zero, so callers
    // cannot count on a unit-length result.
    Vector2 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v)
        : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the usual engines

    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
};

// The engine's approximate equality of vectors: the squared length of the difference is below
// 1e-10. Every comparison of positions and velocities in the engine and the game goes through
// these, so that "equal" means the same everywhere.
constexpr bool Approximately(Vector2 a, Vector2 b) {
    // The limit applies to the squared length, so vectors less than 1e-5 apart are equal: a gap of
    // 0.000003 squares to 9e-12 and passes, one of 0.00002 squares to 4e-10 and fails. This is not
    // transitive: a can equal b and b equal c while a differs from c.
    return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool Approximately(Vector3 a, Vector3 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

constexpr bool operator==(Vector2 a, Vector2 b) {
    return Approximately(a, b);
}
constexpr bool operator==(Vector3 a, Vector3 b) {
    return Approximately(a, b);
}

// The axis-aligned box around points, in the x-y plane.
struct Bounds2 {
    Vector2 min;
    Vector2 max;
    constexpr bool Overlaps(const Bounds2& o) const {
        // Boxes that only touch still overlap: with max.x 2 and o.min.x 2, the strict comparison
        // does not separate them.
        return !(max.x < o.min.x || min.x > o.max.x || max.y < o.min.y || min.y > o.max.y);
    }
};

template <std::size_t N>
constexpr Bounds2 BoundsOf(const Vector3 (&points)[N]) {
    static_assert(N > 0);
    // Starting from the first point rather than from zero keeps the origin out of the box: (2, 5)
    // and (4, 3) give min (2, 3) and max (4, 5).
    Bounds2 b{{points[0].x, points[0].y}, {points[0].x, points[0].y}};
    for (std::size_t k = 1; k < N; ++k) {
        b.min.x = points[k].x < b.min.x ? points[k].x : b.min.x;
        b.min.y = points[k].y < b.min.y ? points[k].y : b.min.y;
        b.max.x = points[k].x > b.max.x ? points[k].x : b.max.x;
        b.max.y = points[k].y > b.max.y ? points[k].y : b.max.y;
    }
    return b;
}

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // Compares the channels exactly, without the tolerance the vectors have.
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
