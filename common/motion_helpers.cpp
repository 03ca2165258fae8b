/*
 * Moves nodes between their layout place and a spot off screen, and builds short scale wobbles.
 * The parking and sliding calls share one offset per side, so a node parked by CommonExitEffect
 * returns exactly to its place through CommonEntryEffect with the same side. The wobbles end at an
 * absolute scale, whatever scale the node had before.
 */
#include "common/motion_helpers.h"

#include "app/globals.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/ease.h"
#include "engine/actions/move.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/scene/node.h"

namespace {

// In design units, scaled per axis. At scale 1 a node at x 384 parked on side 1 lands at x -516.
constexpr float kOffscreenDistance = 900;

// The vector from the node's place to its parking spot beyond `side`;
// false for an unknown side.
bool towardsSide(int side, bw::Vec2& out) {
    switch (side) {
        case 1: out = {-kOffscreenDistance * GolbalscaleX, 0}; return true;
        case 2: out = {kOffscreenDistance * GolbalscaleX, 0}; return true;
        case 3: out = {0, -kOffscreenDistance * GolbalscaleY}; return true;
        case 4: out = {0, kOffscreenDistance * GolbalscaleY}; return true;
        default: return false;
    }
}

}  // namespace

void CommonExitEffect(bw::Node* node, int side) {
    bw::Vec2 away;
    if (!node || !towardsSide(side, away)) return;
    node->setPosition(node->getPosition() + away);
}

// Expects the node to be parked on this side already. The move is relative, so a node still in its
// layout place would slide 900 units past it to the opposite side.
void CommonEntryEffect(bw::Node* node, int side) {
    bw::Vec2 away;
    if (!node || !towardsSide(side, away)) return;
    node->runAction(bw::Sequence::create(bw::DelayTime::create(0.2f),
                                         bw::EaseBackInOut::create(bw::MoveBy::create(1.0f, -away)),
                                         bw::DelayTime::create(0.2f), nullptr));
}

void CommonExitWithEffect(bw::Node* node, int side) {
    bw::Vec2 away;
    if (!node || !towardsSide(side, away)) return;
    node->runAction(bw::Sequence::create(bw::DelayTime::create(0.0f),
                                         bw::EaseBackInOut::create(bw::MoveBy::create(0.8f, away)), nullptr));
}

// Stretches width and height in turn, then settles at GolbalScal on both axes, so a node with
// another scale of its own does not get it back.
void JallyEffet(bw::Node* node) {
    if (!node) return;
    const float g = GolbalScal;
    node->runAction(bw::Sequence::create(
        bw::ScaleTo::create(0.2f, 1.1f * g, 1.0f * g), bw::ScaleTo::create(0.2f, 1.0f * g, 1.1f * g),
        bw::ScaleTo::create(0.2f, 1.1f * g, 1.1f * g), bw::ScaleTo::create(0.2f, 1.1f * g, 1.0f * g),
        bw::ScaleTo::create(0.2f, 1.0f * g, 1.0f * g), nullptr));
}

void TapEffect(bw::Node* node) {
    if (!node) return;
    node->runAction(scaleBounce(GolbalScal, 1.1f, 0.3f));
}

// Only builds the action; the caller runs it. `then` fires after twice stepSeconds, and not at all
// if the node's actions are stopped first.
bw::Sequence* scaleBounce(float scale, float factor, float stepSeconds, std::function<void()> then) {
    std::vector<bw::FiniteTimeAction*> steps = {bw::ScaleTo::create(stepSeconds, factor * scale),
                                                bw::ScaleTo::create(stepSeconds, scale)};
    if (then) steps.push_back(bw::CallFunc::create(std::move(then)));
    return bw::Sequence::create(steps);
}
