/*
 * Creates a sprite and places it under a parent, scaling from design space only where the parent
 * has not done so.
 */
#include "common/sprite_helpers.h"

#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

bw::Sprite* CreatSprite(bw::Node* parent, const std::string& file, const bw::Vec2& position, int zOrder) {
    auto* sprite = bw::Sprite::create(file);
    if (!sprite) return nullptr;
    const bw::Node* grandParent = parent ? parent->getParent() : nullptr;
    // Directly under a layer of the running scene, (100, 200) at scales of 1.5 becomes (150, 300).
    // Deeper parents get the position unscaled.
    if (grandParent == bw::Director::getInstance()->getRunningScene()) {
        sprite->setScale(GolbalscaleX, GolbalscaleY);
        sprite->setPosition(position.x * GolbalscaleX, position.y * GolbalscaleY);
    } else {
        sprite->setScale(1);
        sprite->setPosition(position);
    }
    if (parent) parent->addChild(sprite, zOrder);
    return sprite;
}

// The float is ignored.
bw::Sprite* CreatSprite(bw::Node* parent, const std::string& file, const bw::Vec2& position, float, int zOrder) {
    return CreatSprite(parent, file, position, zOrder);
}
