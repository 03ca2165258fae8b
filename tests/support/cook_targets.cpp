#include "support/cook_targets.h"

#include <variant>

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

// The definition of the next queued item, or nullptr.
const ItemDef* nextItemDef(BaseScreen& s) {
    CookingStep* step = cooking(s);
    if (!step || !step->queue()) return nullptr;
    const int next = step->itemIndex + 1;
    return next <= step->queue()->count() ? &step->queue()->item(next) : nullptr;
}

}  // namespace

NodeFinder nextItem() {
    return [](BaseScreen& s) -> bw::Node* {
        CookingStep* step = cooking(s);
        if (!step) return nullptr;
        const auto next = static_cast<std::size_t>(step->itemIndex + 1);
        return next < step->items.size() ? step->items[next] : nullptr;
    };
}

AreaFinder nextItemDropZone() {
    return [](BaseScreen& s) {
        const ItemDef* def = nextItemDef(s);
        return def ? cooking(s)->at(def->dropZone) : bw::Rect();
    };
}

AreaFinder nextItemRubArea() {
    return [](BaseScreen& s) {
        const ItemDef* def = nextItemDef(s);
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
