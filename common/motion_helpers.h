#pragma once
// Parking a node off screen and sliding it in or out, and two scale wobbles.
// Side d: 1 left, 2 right, 3 below, 4 above; any other side does nothing.
// The slides only add actions (or set the position); they stop nothing.
#include <functional>

namespace bw {
class Node;
class Sequence;
}  // namespace bw

// Moves the node at once 900 design units beyond side d.
void CommonExitEffect(bw::Node* node, int side);
// 0.2 s wait, 1 s ease-back-in-out move back from side d, 0.2 s wait.
void CommonEntryEffect(bw::Node* node, int side);
// 0 s wait, 0.8 s ease-back-in-out move 900 units towards side d.
void CommonExitWithEffect(bw::Node* node, int side);

// Five 0.2 s scale steps around GolbalScal.
void JallyEffet(bw::Node* node);
// Scale to 1.1 GolbalScal and back, 0.3 s each way.
void TapEffect(bw::Node* node);

// A press bounce: uniform scale to factor * scale, back to scale, each step
// lasting stepSeconds, then `then` (when given).
bw::Sequence* scaleBounce(float scale, float factor, float stepSeconds, std::function<void()> then = nullptr);
