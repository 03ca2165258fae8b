/*
 * Does the rectangle and transform arithmetic that is too long for the header. Rectangles are
 * worked on through their minimum and maximum edges and turned back into origin and size at the
 * end. Transforms are combined, inverted and applied as 2x3 matrices, and the operands are left
 * unchanged.
 */
#include "engine/math/geometry.h"

#include <algorithm>
#include <cmath>

namespace bw {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    // Tests for a gap on either axis; without one the rectangles meet.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
}

Rect Rect::intersection(const Rect& o) const {
    if (!intersectsRect(o)) return Rect();
    float minX = std::max(getMinX(), o.getMinX());
    float minY = std::max(getMinY(), o.getMinY());
    float maxX = std::min(getMaxX(), o.getMaxX());
    float maxY = std::min(getMaxY(), o.getMaxY());
    // Rectangles that only touch give a zero-width or zero-height result at the shared edge:
    // (0,0,2,2) and (2,0,2,2) give (2,0,0,2).
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// An empty rectangle still counts through its origin: Rect() joined with (5,5,1,1) gives
// (0,0,6,6).
Rect Rect::unionWithRect(const Rect& o) const {
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // this * o: a point goes through `o` first.
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The other transform's offset passes through this matrix: scale 2 after a shift of 3 gives tx
    // = 6, so x = 1 becomes 8.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::invert() const {
    double det = double(a) * d - double(b) * c;
    if (det == 0) {
        // A collapsed transform (scale 0) has no inverse; map everything to
        // the origin rather than producing infinities.
        AffineTransform z;
        z.a = z.b = z.c = z.d = z.tx = z.ty = 0;
        return z;
    }
    double inv = 1.0 / det;
    AffineTransform r;
    r.a = float(d * inv);
    r.b = float(-b * inv);
    r.c = float(-c * inv);
    r.d = float(a * inv);
    // Undoes the offset in the inverted axes: scale 2 with tx = 6 gives a = 0.5 and tx = -3, so 8
    // goes back to 1.
    r.tx = float((double(c) * ty - double(d) * tx) * inv);
    r.ty = float((double(b) * tx - double(a) * ty) * inv);
    return r;
}

// Rotation or mirroring can put any corner at an extreme, so all four are compared.
Rect AffineTransform::applyToRect(const Rect& rect) const {
    Vec2 p[4] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                 apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace bw
