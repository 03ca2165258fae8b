/*
 * Handles two taps on the pan and keeps its progress in the roll sprite, not in a counter.
 * touchBegan lets a tap through only when the knob has the right tag, the roll's opacity is still
 * 255 and the touch lies in the area; the roll's tag then picks firstTap or secondTap. Both switch
 * input off and give it back by timer.
 */
#include "recipes/omelette_sprout_roll/omelette_roll.h"

#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr std::uint8_t kOpen = 255;
constexpr std::uint8_t kRolled = 254;
}  // namespace

OmeletteRoll::OmeletteRoll(CookingStep& step, OmeletteRollDef def) : StepMechanic(step), def_(std::move(def)) {}

int OmeletteRoll::taps() const {
    if (!def_.roll) return 0;
    // Opacity is tested before the tag, because the tag stays at `firstTapTag` after the second
    // tap: opacity 254 gives 2 even with tag 10.
    if (def_.roll->getOpacity() != kOpen) return 2;
    return def_.roll->getTag() == def_.firstTapTag ? 1 : 0;
}

void OmeletteRoll::touchBegan() {
    if (!def_.roll || !step.knobSprite || step.knobSprite->getTag() != def_.knobTag) return;
    if (def_.roll->getOpacity() != kOpen || !step.at(def_.area).containsPoint(step.touchPoint)) return;
    if (def_.roll->getTag() == def_.firstTapTag) {
        secondTap();
    } else {
        firstTap();
    }
}

void OmeletteRoll::firstTap() {
    if (step.tapHintHand) step.tapHintHand->setVisible(false);
    step.TouchStatus(false);
    if (step.fryParticle) step.fryParticle->stopSystem();
    for (bw::Sprite* layer : def_.cleared) {
        if (layer) layer->setOpacity(0);
    }
    def_.roll->setVisible(true);
    if (def_.omelette) def_.omelette->setTexture(def_.halfRolledImage);
    def_.roll->setTag(def_.firstTapTag);
    const float inputAfter = def_.inputAfterHand;
    // With the default times the hand is back at 1.0 s and input at 1.1 s.
    after(&step, def_.handBackDelay, [this, inputAfter] {
        if (step.tapHintHand) step.tapHintHand->setVisible(true);
        after(&step, inputAfter, [this] { step.TouchStatus(true); });
    });
}

void OmeletteRoll::secondTap() {
    if (step.tapHintHand) step.tapHintHand->setVisible(false);
    step.TouchStatus(false);
    def_.roll->setOpacity(kRolled);
    def_.roll->setVisible(false);
    if (def_.omelette) def_.omelette->setTexture(def_.rolledImage);
    // Praise at the pan and the Next button.
    step.StepEnd(&step, step.panSprite ? step.panSprite->getPosition() : bw::Vec2());
    after(&step, def_.inputAfterLastTap, [this] { step.TouchStatus(true); });
}
