/*
 * Lets the player carry sauce from bowl to pan with a spoon, one sauce at a time. A touch on a
 * resting spoon stores its bowl's number in the step's itemIndex, and heldRow uses that number to
 * find the row again on later touches. Reaching the drop zone starts pour, which plays the drip
 * and schedules the change to the next item; letting go earlier sends the spoon home. The step's
 * drag state is shared with other mechanics, so holding_ marks the drags that belong here.
 */
#include "recipes/honey_chilli_egg/sauce_spoons.h"

#include "common/motion_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr int kTop = 4;
}

SauceSpoons::SauceSpoons(CookingStep& step, SauceSpoonsDef def) : StepMechanic(step), def_(std::move(def)) {}

bool SauceSpoons::sauceDue() const {
    for (const SauceSpoonRow& row : def_.sauces) {
        if (step.items[static_cast<std::size_t>(row.item)]->getOpacity() == 255) return true;
    }
    return false;
}

const SauceSpoonRow* SauceSpoons::heldRow() const {
    for (const SauceSpoonRow& row : def_.sauces) {
        if (row.item == step.itemIndex) return &row;
    }
    return nullptr;
}

void SauceSpoons::touchBegan() {
    if (!sauceDue()) return;
    for (const SauceSpoonRow& row : def_.sauces) {
        bw::Sprite* spoon = row.spoon;
        // Taken only at rest: a spoon still jumping home would record a
        // point in mid-air as its home.
        if (spoon->getNumberOfRunningActions() > 0 || !spoon->getBoundingBox().containsPoint(step.touchPoint)) {
            continue;
        }
        step.itemIndex = row.item;
        TapSound();
        step.itemHome = spoon->getPosition();
        step.isDragging = true;
        holding_ = true;
        // Done only on the take that loads the spoon. After a missed drop the load is still
        // visible, so the bowl does not change again.
        if (!row.load->isVisible()) row.bowlContent->setScale(def_.loadedBowlScale);
        row.load->setVisible(true);
        step.pointAtPoint(step.at(row.dropPointer), 210);
        return;
    }
}

void SauceSpoons::touchMoved() {
    if (!holding_ || !step.isDragging) return;
    const SauceSpoonRow* row = heldRow();
    // The pour starts as soon as carry reports the zone, without waiting for the finger to lift.
    // pour clears holding_, so the release that follows does nothing in touchEnded.
    if (row && step.carry(row->spoon, def_.dropZone)) pour(*row);
}

void SauceSpoons::pour(const SauceSpoonRow& row) {
    CookingStep& s = step;
    const SauceSpoonsDef def = def_;
    s.isDragging = false;
    holding_ = false;
    s.hintHands[1]->setVisible(false);
    s.TouchStatus(false);
    bw::Sprite* bowl = s.items[static_cast<std::size_t>(row.item)];
    // Ends this sauce's turn: sauceDue stays false until the next bowl is set to 255 at voiceAt.
    bowl->setOpacity(254);
    // The row and the definition are copied because the callbacks run after this function has
    // returned.
    const SauceSpoonRow r = row;
    r.spoon->runAction(bw::Sequence::create(
        bw::MoveTo::create(def.toTipSeconds, s.at(r.tipPoint)), call([&s, r, def] {
            s.DelaySound(1);
            r.stream->setVisible(true);
            r.panLayer->runAction(bw::ScaleTo::create(def.dripSeconds, s.scaleMin));
            r.load->runAction(bw::ScaleTo::create(def.dripSeconds, 0));
        }),
        bw::DelayTime::create(def.dripSeconds), call([&s, r, def] {
            r.stream->setVisible(false);
            s.DelaySound(99);
            r.spoon->runAction(bw::Sequence::create(bw::RotateTo::create(0.1f, 0),
                                                    bw::JumpTo::create(0.5f, s.itemHome, 150, 1), nullptr));
            s.DelayParticle(1, &s, def.praiseSpot ? def.praiseSpot->getPosition() : bw::Vec2());
        }),
        nullptr));

    const int next = row.item + 1;
    // With sauces on items 6 to 9, item 8 gives next = 9, still a sauce. Item 9 gives 10, which is
    // past the last row, so no spoon is found and no bowl is marked due.
    const bool nextIsSauce = next <= def.sauces.back().item;
    bw::Sprite* nextBowl = next < static_cast<int>(s.items.size()) ? s.items[static_cast<std::size_t>(next)] : nullptr;
    bw::Sprite* nextSpoon = nullptr;
    for (const SauceSpoonRow& other : def.sauces) {
        if (other.item == next) nextSpoon = other.spoon;
    }
    // With the default times the spoon is home at 0.5 + 0.7 + 0.1 + 0.5 = 1.8 s, just before this
    // exit at 1.9 s. A longer drip needs a later exitAt, or the two motions would overlap.
    after(&s, def.exitAt, [bowl, r] {
        CommonExitWithEffect(bowl, kTop);
        CommonExitWithEffect(r.spoon, kTop);
    });
    // After the last sauce only the next item (the spatula) comes in.
    after(&s, def.entryAt, [nextBowl, nextSpoon] {
        CommonEntryEffect(nextBowl, kTop);
        if (nextSpoon) CommonEntryEffect(nextSpoon, kTop);
    });
    after(&s, def.voiceAt, [&s, nextIsSauce, nextBowl, next] {
        if (nextIsSauce) nextBowl->setOpacity(255);
        s.DelayVocal(next);
        if (nextIsSauce) s.pointAt(nextBowl);
    });
    after(&s, def.inputAt, [&s] { s.TouchStatus(true); });
}

void SauceSpoons::touchEnded() {
    if (!holding_ || !step.isDragging) return;
    const SauceSpoonRow* row = heldRow();
    step.isDragging = false;
    holding_ = false;
    if (!row) return;
    step.TouchOff(0);
    step.hintHands[1]->setVisible(false);
    CookingStep& s = step;
    bw::Sprite* bowl = s.items[static_cast<std::size_t>(row->item)];
    after(&s, def_.releaseHintDelay, [&s, bowl] { s.pointAt(bowl); });
    // The added 0.2 s counts as a running action, so the spoon can be taken again after 0.7 s,
    // shortly before the pointer returns at 0.8 s.
    row->spoon->runAction(bw::Sequence::create(bw::JumpTo::create(0.5f, s.itemHome, 150, 1),
                                               bw::DelayTime::create(0.2f), nullptr));
}
