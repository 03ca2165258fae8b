/*
 * Small value types for 2-D layout and drawing, copied freely and owning nothing. Rect is built
 * from a Vec2 origin and a Size, and AffineTransform maps Vec2 points and, through their corners,
 * whole rectangles. The short operations are inline here, while the longer rectangle and matrix
 * work is in the .cpp file. Comparisons are exact, with no tolerance for rounding.
 */
#pragma once
// 2-D points, sizes, rectangles, affine transforms and colours.
#include <cstdint>

namespace bw {

// Serves both as a position and as an offset. Two values reached by different arithmetic may
// differ in the last bit and then compare unequal; compare distance() with a small limit where
// that matters.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A finite result needs a divisor other than zero; there is no check here.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
};
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Size operator*(float s) const { return {width * s, height * s}; }
};

// origin is the corner with the smallest x and y, which holds only while width and height are not
// negative. With a negative width getMaxX() is below getMinX(), and containsPoint() is false for
// every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // Edges count as inside.
    bool containsPoint(const Vec2& p) const;
    // Touching edges count as meeting.
    bool intersectsRect(const Rect& o) const;
    Rect intersection(const Rect& o) const;  // empty (zero size) when apart
    Rect unionWithRect(const Rect& o) const;
    // Compares the stored origin and size, not the area covered, so two empty rectangles at
    // different origins are unequal.
    bool equals(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator==(const Rect& o) const { return equals(o); }
};

// | a c tx |
// | b d ty |
struct AffineTransform {
    // The defaults form the identity, so a new transform leaves points where they are.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    // Example: a = d = 2 and tx = 6 take (1, 1) to (8, 2). The offset is added after the matrix
    // part, so it is not scaled.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies `other` first, then this.
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform invert() const;
    Rect applyToRect(const Rect& r) const;  // bounding box of the transformed corners
};

// Starts as white, the full value in each channel.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// Starts as opaque white; an alpha of 0 has to be set explicitly.
struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// The same default as Color4B on a scale where 1 is full, but without comparison operators.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace bw
