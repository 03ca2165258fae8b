#pragma once
// Hit tests of touch points against nodes.
#include "engine/math/geometry.h"

namespace bw {

class Node;

// True when the world point falls inside `localRect` of the node (edges
// included). A node collapsed to nothing (a scale of 0 on it or an
// ancestor) is never hit.
bool nodeContainsWorldPoint(const Node* node, const Rect& localRect, const Vec2& worldPoint);

}  // namespace bw
