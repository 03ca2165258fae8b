/*
 * Tests the point in the node's own space, so a rotated node needs no special case.
 */
#include "engine/scene/hit_test.h"

#include "engine/scene/node.h"

namespace bw {

bool nodeContainsWorldPoint(const Node* node, const Rect& localRect, const Vec2& worldPoint) {
    AffineTransform toWorld = node->getNodeToWorldTransform();
    // A zero determinant has no inverse.
    if (double(toWorld.a) * toWorld.d - double(toWorld.b) * toWorld.c == 0) return false;
    return localRect.containsPoint(toWorld.invert().apply(worldPoint));
}

}  // namespace bw
