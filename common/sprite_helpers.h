#pragma once
// Making a sprite at a design position.
#include <string>

#include "engine/math/geometry.h"

namespace bw {
class Node;
class Sprite;
}  // namespace bw

// Makes a sprite from the file and adds it to the parent at the z-order.
// When the parent's own parent is the running scene at the time of the call,
// the sprite is scaled by the scale globals and placed at the design position
// times them; otherwise it stands at the position given, at scale 1 (so calls
// made during a scene's set-up, while the previous scene still runs, take the
// position raw).
bw::Sprite* CreatSprite(bw::Node* parent, const std::string& file, const bw::Vec2& position, int zOrder);
// The same; the float is not used (kept for the callers that pass one).
bw::Sprite* CreatSprite(bw::Node* parent, const std::string& file, const bw::Vec2& position, float unused,
                        int zOrder);
