#include "support/cook_targets.h"

#include <variant>

#include "engine/director/director.h"
#include "engine/scene/sprite.h"

#include "recipes/mechanics/cooking_step.h"
#include "recipes/mechanics/egg_crack.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/spoon_transfer.h"

namespace cook {

namespace {

// Far enough for any threshold and cross-fade stir; the rub ends earlier,
// when the stir takes the input away.
constexpr int kMaxRubStrokes = 1000;
// A finger's slide on the knob and the oven dish, well past their 2-unit
// thresholds.
constexpr float kSlide = 30;

CookingStep* cooking(BaseScreen& s) { return dynamic_cast<CookingStep*>(&s); }

bool onScreen(const bw::Node* node) {
    const bw::Rect box = worldBox(node);
    const bw::Size size = bw::Director::getInstance()->getVisibleSize();
    return bw::Rect(bw::Director::getInstance()->getVisibleOrigin(), size).containsPoint({box.getMidX(), box.getMidY()});
}

// The pointer hint points down at the node (rotation 180, above it).
bool pointedAt(CookingStep& step, const bw::Node* node) {
    const bw::Sprite* hand = step.hintHands[1];
    if (!hand || !hand->isVisible() || hand->getRotation() != 180) return false;
    const bw::Rect box = worldBox(node);
    const bw::Vec2 p = step.convertToWorldSpace(hand->getPosition());
    return p.x >= box.getMinX() && p.x <= box.getMaxX() && p.y > box.getMidY();
}

// The index of the item the queue offers, as a person sees it: the next
// one, items[itemIndex + 1], once it has come on screen; before that the
// item last taken when it is there to be taken again (a stir tool that was
// let go, or an item the pointer points at again after a miss; a used item
// that has not yet slid out is not offered); 0 when there is none, or
// while the queue waits for its sub-step.
int offeredIndex(CookingStep& step) {
    if (step.queue() && !step.queue()->isActive()) return 0;
    // Items that share one sprite: the one it shows.
    if (step.queue() && step.queue()->def().oneSprite) return step.queue()->offered();
    const int next = step.itemIndex + 1;
    const int count = static_cast<int>(step.items.size()) - 1;
    auto sprite = [&](int i) { return step.items[static_cast<std::size_t>(i)]; };
    if (next <= count && onScreen(sprite(next))) return next;
    const int last = step.itemIndex;
    if (last >= 1 && last <= count && onScreen(sprite(last)) && step.queue() &&
        (step.queue()->isStirTool(last) || pointedAt(step, sprite(last)))) {
        return last;
    }
    return next <= count ? next : 0;
}

// The definition of the offered item, or nullptr.
const ItemDef* offeredDef(BaseScreen& s) {
    CookingStep* step = cooking(s);
    if (!step || !step->queue()) return nullptr;
    const int index = offeredIndex(*step);
    return index >= 1 && index <= step->queue()->count() ? &step->queue()->item(index) : nullptr;
}

}  // namespace

NodeFinder nextItem() {
    return [](BaseScreen& s) -> bw::Node* {
        CookingStep* step = cooking(s);
        if (!step) return nullptr;
        const int index = offeredIndex(*step);
        return index >= 1 ? step->items[static_cast<std::size_t>(index)] : nullptr;
    };
}

AreaFinder nextItemDropZone() {
    return [](BaseScreen& s) {
        const ItemDef* def = offeredDef(s);
        return def ? cooking(s)->at(def->dropZone) : bw::Rect();
    };
}

AreaFinder nextItemRubArea() {
    return [](BaseScreen& s) {
        const ItemDef* def = offeredDef(s);
        const StirDef* stir = def ? std::get_if<StirDef>(&def->use) : nullptr;
        if (!stir) return bw::Rect();
        const bw::Rect counting = cooking(s)->at(stir->countingArea);
        if (stir->follow != StirDef::Follow::kConfined) return counting;
        const bw::Rect both = counting.intersection(cooking(s)->at(stir->box));
        return both.size.width > 0 && both.size.height > 0 ? both : counting;
    };
}

AreaFinder eggDropZone() {
    return [](BaseScreen& s) {
        CookingStep* step = cooking(s);
        return step && step->eggCrack() ? step->at(step->eggCrack()->def().dropZone) : bw::Rect();
    };
}

AreaFinder spoonDropZone() {
    return [](BaseScreen& s) {
        CookingStep* step = cooking(s);
        return step && step->spoonTransfer() ? step->at(step->spoonTransfer()->def().dropZone) : bw::Rect();
    };
}

Gesture dragNextItem(std::string label) { return dragTo(std::move(label), nextItem(), nextItemDropZone()); }

Gesture rubNextItem(std::string label) { return rub(std::move(label), nextItem(), nextItemRubArea(), kMaxRubStrokes); }

// The knob runs the sizzle for good once oil is in the pan: it is free at
// opacity 255, whatever it runs.
Gesture lightStove() { return swipe("knob on", field(&CookingStep::knobSprite), {kSlide, 0}).ready(Readiness::kFree); }

Gesture putOutStove() {
    return swipe("knob off", field(&CookingStep::knobSprite), {-kSlide, 0}).ready(Readiness::kFree);
}

std::vector<Gesture> bakeInOven() {
    const NodeFinder door = field(&CookingStep::ovenDoorSprite);
    const NodeFinder knob = field(&CookingStep::ovenKnobSprite);
    const Condition handShown = shown(field(&CookingStep::tapHintHand));
    // The door's and the knob's images overlap: each is tapped where the
    // other is not.
    auto tapWhenShown = [&](const char* label, const NodeFinder& what, const NodeFinder& other) {
        return tap(label, what).ready(Readiness::kShown).when(handShown).avoiding(other);
    };
    return {
        swipe("dish into the oven", field(&CookingStep::dishSprite), {0, kSlide}),
        tapWhenShown("close the door", door, knob),
        tapWhenShown("knob on", knob, door),
        tapWhenShown("knob off", knob, door),
        tapWhenShown("open the door", door, knob),
    };
}

}  // namespace cook
