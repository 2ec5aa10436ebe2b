/*
 * Value types for 2D layout and transforms: points, sizes, rectangles and affine matrices. An
 * affine moves points with apply(), chains with another through *, where the right-hand one acts
 * first, and turns a size into an enclosing Rect with boundsOf(). Sizes are stored as given,
 * negative ones included.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace yb {

/// A point or vector in design units (origin bottom-left, y up).
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float length() const { return std::hypot(x, y); }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
    [[nodiscard]] constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr bool contains(Vec2 p) const
    {
        // All four edges count as inside, so a point on the border shared by two rectangles is in
        // both. A negative width or height contains nothing.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
};

/// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This transform applied after `first`: (this * first)(p) = this(first(p)).
    [[nodiscard]] constexpr Affine operator*(const Affine& first) const
    {
        return {a * first.a + c * first.b,   b * first.a + d * first.b,
                a * first.c + c * first.d,   b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    [[nodiscard]] Affine inverse() const
    {
        const float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, has no inverse; the caller
        // gets the identity and no sign of failure.
        if (det == 0) {
            return identity();
        }
        const float inv = 1.0f / det;
        // The new translation is the old one negated and sent through the inverted matrix.
        // Doubling with tx = 10 takes x = 3 to 16; the inverse has a = 0.5 and tx = -5 and takes
        // 16 back to 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Compared exactly, so a matrix that rounding left a hair off does not count.
    [[nodiscard]] constexpr bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    /// The axis-aligned box around the rectangle of `size` at the origin, transformed.
    [[nodiscard]] constexpr Rect boundsOf(Size size) const
    {
        // Under rotation any corner can be the lowest or highest, so all four are tried. A size of
        // 4 by 2 turned 90 degrees anticlockwise gives origin (-2, 0) and size 2 by 4.
        const Vec2 corners[] = { apply({ 0, 0 }), apply({ size.width, 0 }), apply({ 0, size.height }),
            apply({ size.width, size.height }) };
        Vec2 low = corners[0];
        Vec2 high = corners[0];
        for (const Vec2& corner : corners) {
            low = { std::min(low.x, corner.x), std::min(low.y, corner.y) };
            high = { std::max(high.x, corner.x), std::max(high.y, corner.y) };
        }
        return { low, Size(high.x - low.x, high.y - low.y) };
    }
};

} // namespace yb
