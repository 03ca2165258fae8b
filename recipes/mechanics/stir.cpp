// The stroke and the end of a stir by rubbing, run by the queue while a
// stir tool is held.
#include <algorithm>

#include "common/motion_helpers.h"
#include "engine/audio/audio_engine.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/timeline.h"

namespace {

// Adds to the angle each layer already has, so repeated calls keep turning it. Null entries are
// skipped.
void turn(const std::vector<bw::Sprite*>& layers, float degrees) {
    for (bw::Sprite* layer : layers) {
        if (layer) layer->setRotation(layer->getRotation() + degrees);
    }
}

bool strictlyInside(const bw::Vec2& p, const bw::Rect& box) {
    return p.x > box.getMinX() && p.x < box.getMaxX() && p.y > box.getMinY() && p.y < box.getMaxY();
}

// The opacity plus delta, computed in double precision and truncated
// toward zero, kept within a byte.
std::uint8_t shifted(std::uint8_t opacity, double delta) {
    // Opacities are whole numbers, so the lost fraction matters: 255 - 0.02 becomes 254, a full
    // step down, while 0 + 0.02 stays 0.
    const double value = static_cast<double>(opacity) + delta;
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

}  // namespace

// Does nothing unless a stir tool is held. The tool is moved first and tested against the counting
// area afterwards, so the stroke is judged at the new place.
void IngredientQueue::stirStroke() {
    const StirDef* found = heldStir();
    if (!found) return;
    const StirDef& stir = *found;
    bw::Sprite* tool = step.items[static_cast<std::size_t>(step.itemIndex)];

    if (!stir.stirringImage.empty() && stir.kind != StirDef::Kind::kDoughRoll) tool->setTexture(stir.stirringImage);
    if (!stir.turnOnStrokesOnly) turn(stir.turningLayers, stir.turnDegrees);

    const bw::Vec2 wanted = step.touchPoint - stir.fingerOffset;
    const bw::Rect box = step.at(stir.box);
    switch (stir.follow) {
        case StirDef::Follow::kConfined:
            // The finger is tested, not the tool. When it leaves the box the tool stays put, yet
            // further moves still count as strokes if the tool lies over the counting area.
            if (strictlyInside(step.touchPoint, box)) tool->setPosition(wanted);
            break;
        case StirDef::Follow::kClamped: {
            bw::Vec2 p = wanted;
            // Only a coordinate past the side is moved, and it lands the margin inside: with a low
            // side at 100 and a margin of 10, 95 becomes 110 while 103 stays 103.
            if (p.x < box.getMinX()) p.x = box.getMinX() + stir.marginLeft;
            if (p.x > box.getMaxX()) p.x = box.getMaxX() - stir.marginRight;
            if (p.y < box.getMinY()) p.y = box.getMinY() + stir.marginBottom;
            if (p.y > box.getMaxY()) p.y = box.getMaxY() - stir.marginTop;
            tool->setPosition(p);
            break;
        }
        case StirDef::Follow::kFree: tool->setPosition(wanted); break;
    }

    if (!tool->getBoundingBox().intersectsRect(step.at(stir.countingArea))) return;

    if (stir.kind == StirDef::Kind::kDoughRoll) {
        if (stir.rollHint && stir.rollHint->isVisible()) {
            step.DelaySound(4);
            // Hiding the hint is also what keeps the loop from being started again on the next
            // stroke.
            stir.rollHint->setVisible(false);
        }
        if (stir.wobbling && stir.wobbling->getNumberOfRunningActions() == 0) JallyEffet(stir.wobbling);
    }

    const int count = ++step.stirCount;
    if (stir.turnOnStrokesOnly) turn(stir.turningLayers, stir.turnDegrees);
    if (stir.onStroke) stir.onStroke(count);

    switch (stir.kind) {
        case StirDef::Kind::kThreshold:
            for (std::size_t i = 0; i < stir.thresholds.size(); ++i) {
                // Counts are matched exactly and only the first match runs, so each threshold
                // needs its own count. The end depends on the place in the list, so the highest
                // count must come last.
                if (stir.thresholds[i].count != count) continue;
                if (stir.thresholds[i].actions) stir.thresholds[i].actions();
                if (i + 1 == stir.thresholds.size()) endStir();
                break;
            }
            break;
        case StirDef::Kind::kCrossFade: {
            // The step grows with the count. With 0.02, a count from 0 and a result layer starting
            // at 0, strokes 1 to 49 add nothing, 50 to 99 add 1 each, 100 to 149 add 2, and from
            // 150 on 3, so the layer reaches 252 and ends the stir at stroke 183.
            const double delta = stir.fadePerStroke * count;
            for (bw::Sprite* layer : stir.fadingLayers) {
                if (layer && layer->getOpacity() > stir.fadeFloor) layer->setOpacity(shifted(layer->getOpacity(), -delta));
            }
            if (!stir.resultLayer) break;
            stir.resultLayer->setOpacity(shifted(stir.resultLayer->getOpacity(), delta));
            if (stir.resultLayer->getOpacity() >= stir.fadeEnd) {
                stir.resultLayer->setOpacity(255);
                for (bw::Sprite* layer : stir.clearedAtEnd.empty() ? stir.fadingLayers : stir.clearedAtEnd) {
                    if (layer) layer->setOpacity(0);
                }
                endStir();
            }
            break;
        }
        case StirDef::Kind::kDoughRoll:
            if (count == stir.rollStrokes) {
                // The pin is let go: a later release is not its own.
                step.isDragging = false;
                holding_ = false;
                step.DelaySound(99);
                step.stirSoundId = 0;
                CommonExitWithEffect(tool, stir.exitSide);
                if (stir.nextTool) CommonEntryEffect(stir.nextTool, stir.nextToolSide);
                step.TouchStatus(false);
                if (stir.continuation) stir.continuation();
            }
            break;
    }
}

void IngredientQueue::endStir() {
    const StirDef* found = heldStir();
    if (!found) return;
    // A copy, because the calls below run later and need the exit side, the count rule and the
    // continuation after this function has returned.
    const StirDef stir = *found;
    bw::Sprite* tool = step.items[static_cast<std::size_t>(step.itemIndex)];

    step.isDragging = false;
    tool->setTexture(stir.restImage);
    // With the defaults input stays off for 3 s, while the tool leaves at 1 s and the continuation
    // comes at 2 s.
    step.TouchOff(stir.endTouchOff);
    if (stir.loopStopsAtEnd && step.stirSoundId != 0) {
        bw::AudioEngine::getInstance()->stopEffect(step.stirSoundId);
        step.stirSoundId = 0;
    }
    praise(stir.praise, stir.praiseNode);
    CookingStep& s = step;
    IngredientQueue* queue = this;
    s.runAction(bw::Sequence::create(bw::DelayTime::create(stir.exitDelay), call([&s, tool, stir] {
                                         CommonExitWithEffect(tool, stir.exitSide);
                                         if (stir.resetCount) s.stirCount = 0;
                                     }),
                                     bw::DelayTime::create(stir.continuationDelay), call([queue, stir] {
                                         if (stir.continuation) {
                                             stir.continuation();
                                         } else {
                                             queue->bringNext(0, 2);
                                         }
                                     }),
                                     nullptr));
}
