/*
 * Swaps a sprite's image at set moments, either once as an action or in a loop of two swaps with
 * waits.
 */
#include "recipes/mechanics/timeline.h"

#include "engine/actions/repeat.h"
#include "engine/scene/sprite.h"

bw::CallFunc* setImage(bw::Sprite* sprite, const std::string& file) {
    return bw::CallFunc::create([sprite, file] {
        if (sprite) sprite->setTexture(file);
    });
}

void runImageFlip(bw::Sprite* sprite, float first, const std::string& b, float second, const std::string& a) {
    if (!sprite) return;
    // Image a is first set at the end of a round, so the sprite should already show it.
    sprite->runAction(bw::Repeat::create(bw::Sequence::create(bw::DelayTime::create(first), setImage(sprite, b),
                                                              bw::DelayTime::create(second), setImage(sprite, a),
                                                              nullptr),
                                         0xffffffffu));
}
