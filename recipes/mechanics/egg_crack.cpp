/*
 * Lets the player carry eggs one by one from a dish to a drop zone and plays the cracking there.
 * touchBegan() swaps a dish egg for the single free egg, and touchMoved() carries it and calls
 * drop(), which turns input off and queues the shaking that ends in crack(). touchEnded() sends an
 * egg that was not dropped back to the dish. Progress lives in the sprites: the dish eggs'
 * visibility and opacity, and the free egg's tag, which picks the EggDef for each drop.
 */
#include "recipes/mechanics/egg_crack.h"

#include <algorithm>

#include "common/sound_helpers.h"
#include "engine/actions/animate.h"
#include "engine/render/texture.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr std::uint8_t kOnDish = 255;
constexpr std::uint8_t kUsed = 254;
}  // namespace

EggCrack::EggCrack(CookingStep& step, EggCrackDef def) : StepMechanic(step), def_(std::move(def)) {
    activeSubStep = def_.subStep;
    // No egg dropped yet.
    if (def_.freeEgg) def_.freeEgg->setTag(def_.tags.empty() ? 0 : def_.tags.front());
}

// With tags {3, 7, 9}, tag 7 is at index 1, so one egg has been dropped. A tag that is not in the
// list gives the size of the list.
int EggCrack::eggsDropped() const {
    if (!def_.freeEgg) return 0;
    const int tag = def_.freeEgg->getTag();
    if (def_.tags.empty()) return tag / CookingStep::kPortionTagStep;
    const auto found = std::find(def_.tags.begin(), def_.tags.end(), tag);
    return static_cast<int>(found - def_.tags.begin());
}

int EggCrack::takeEgg() {
    bw::Sprite* freeEgg = def_.freeEgg;
    if (def_.tags.empty()) return CookingStep::takePortion(freeEgg, static_cast<int>(def_.eggs.size()));
    // Read before the tag changes. With tags {3, 7, 9} and two eggs, tag 3 gives egg 0 and becomes
    // 7, then 7 gives egg 1 and becomes 9.
    const int dropped = eggsDropped();
    const std::size_t next = std::min(static_cast<std::size_t>(dropped) + 1, def_.tags.size() - 1);
    freeEgg->setTag(def_.tags[next]);
    return std::clamp(dropped, 0, std::max(0, static_cast<int>(def_.eggs.size()) - 1));
}

void EggCrack::touchBegan() {
    bw::Sprite* freeEgg = def_.freeEgg;
    // A visible free egg is still in hand, jumping back or on its way to the crack, so no second
    // one can be taken.
    if (!freeEgg || !def_.eggDish || freeEgg->isVisible()) return;
    const bw::Vec2 onDish = def_.eggDish->convertToNodeSpace(step.touchPoint);
    for (bw::Sprite* egg : def_.dishEggs) {
        if (!egg || !egg->isVisible() || egg->getOpacity() != kOnDish ||
            !egg->getBoundingBox().containsPoint(onDish)) {
            continue;
        }
        freeEgg->setVisible(true);
        step.itemHome = def_.eggDish->getPosition();
        step.isDragging = true;
        freeEgg->setPosition(step.touchPoint);
        egg->setVisible(false);
        // Puts the whole egg back over the frames left by an earlier crack.
        freeEgg->setTexture(def_.wholeEggImage);
        if (def_.vesselHintNode) {
            step.pointAt(def_.vesselHintNode);
        } else {
            step.pointAtPoint(step.at(def_.vesselHint));
        }
        return;
    }
}

void EggCrack::touchMoved() {
    if (step.isDragging && step.carry(def_.freeEgg, def_.dropZone)) drop();
}

void EggCrack::drop() {
    bw::Sprite* freeEgg = def_.freeEgg;
    const int egg = takeEgg();

    // Cleared at once, so the touch-ended that follows does not send the egg back to the dish.
    step.isDragging = false;
    step.TouchStatus(false);
    step.hintHands[1]->setVisible(false);
    // The hidden egg still at 255 is the one in hand; at 254 a later return no longer shows it
    // again.
    for (bw::Sprite* dishEgg : def_.dishEggs) {
        if (dishEgg && !dishEgg->isVisible() && dishEgg->getOpacity() == kOnDish) {
            dishEgg->setOpacity(kUsed);
            break;
        }
    }
    if (!def_.crackFrames.empty()) freeEgg->setTexture(def_.crackFrames.front());
    if (def_.eggs.empty()) return;

    const EggDef& values = def_.eggs[static_cast<std::size_t>(egg)];
    std::vector<bw::FiniteTimeAction*> steps = {bw::MoveTo::create(def_.toShakeSeconds, step.at(values.shakePoint))};
    // Down and up differ when scaleY is not 1: at 1.5 each default shake goes down 20 and up 30,
    // ending 10 higher. The MoveTo after the loop is absolute, so the crack point is reached all
    // the same. With the defaults the crack starts 0.5 + 4 * 0.3 + 0.5 = 2.2 s after the drop.
    for (int i = 0; i < def_.shakes; ++i) {
        steps.push_back(bw::MoveBy::create(def_.shakeSeconds, bw::Vec2(0, -def_.shakeDown)));
        steps.push_back(bw::MoveBy::create(def_.shakeSeconds, bw::Vec2(0, def_.shakeDown * step.scaleY)));
    }
    steps.push_back(bw::MoveTo::create(def_.toCrackSeconds, step.at(values.crackPoint)));
    steps.push_back(call([this, egg] { crack(egg); }));
    freeEgg->runAction(bw::Sequence::create(steps));
}

void EggCrack::crack(int egg) {
    const EggDef& values = def_.eggs[static_cast<std::size_t>(egg)];
    const bool isLast = egg + 1 == static_cast<int>(def_.eggs.size());
    bw::Sprite* freeEgg = def_.freeEgg;
    bw::Sprite* white = values.whiteLayer;

    playVocla(def_.crackSound);
    // Sets both visibility and opacity, since the layer may be waiting hidden or transparent.
    after(def_.eggDish, def_.whiteAfter, [freeEgg, white] {
        freeEgg->setVisible(false);
        if (white) {
            white->setVisible(true);
            white->setOpacity(255);
        }
    });
    // An EggDef's own after replaces the default. The last egg has no default, so its after has to
    // turn input back on if the step goes on from there.
    std::function<void()> next = values.after;
    if (!next && !isLast) {
        next = [this] {
            step.pointAtPoint(step.at(def_.dishHint));
            after(&step, 0.1f, [this] { step.TouchStatus(true); });
        };
    }
    freeEgg->runAction(bw::Sequence::create(
        bw::Animate::create(bw::Animation::create(def_.crackFrames, def_.frameSeconds)), call([this, next] {
            if (def_.vessel) step.DelayParticle(1, &step, def_.vessel->getPosition());
            if (next) after(&step, def_.afterPraise, next);
        }),
        nullptr));
}

void EggCrack::touchEnded() {
    if (!step.isDragging || !def_.freeEgg) return;
    after(&step, def_.releaseHintDelay, [this] { step.pointAtPoint(step.at(def_.dishHint)); });
    bw::Sprite* freeEgg = def_.freeEgg;
    std::vector<bw::Sprite*> eggs = def_.dishEggs;
    // The dish egg reappears only on landing; until then the visible free egg blocks a new grab.
    freeEgg->runAction(bw::Sequence::create(
        bw::JumpTo::create(def_.jumpSeconds, step.itemHome, def_.jumpHeight, 1), call([freeEgg, eggs] {
            freeEgg->setVisible(false);
            for (bw::Sprite* egg : eggs) {
                if (egg && !egg->isVisible() && egg->getOpacity() == kOnDish) {
                    egg->setVisible(true);
                    break;
                }
            }
        }),
        nullptr));
    step.isDragging = false;
}
