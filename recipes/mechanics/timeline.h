#pragma once
// Small builders for the mechanics' timed steps.
#include <functional>
#include <string>

#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/sequence.h"
#include "engine/scene/node.h"

namespace bw {
class Sprite;
}

// `node` runs a wait of `seconds`, then `fn`.
inline void after(bw::Node* node, float seconds, std::function<void()> fn) {
    if (!node) return;
    node->runAction(bw::Sequence::create(bw::DelayTime::create(seconds), bw::CallFunc::create(std::move(fn)), nullptr));
}

inline bw::CallFunc* call(std::function<void()> fn) { return bw::CallFunc::create(std::move(fn)); }

// An instant step that gives the sprite another image.
bw::CallFunc* setImage(bw::Sprite* sprite, const std::string& file);
// A flip between two images on a sprite, repeated 4294967295 times (the
// largest unsigned count, in practice for the life of the scene): wait
// `first`, image b, wait `second`, image a.
void runImageFlip(bw::Sprite* sprite, float first, const std::string& b, float second, const std::string& a);
