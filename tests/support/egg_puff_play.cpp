/*
 * Builds the recipe's four steps: a queued stove step, the cutting of two eggs, the dough work and
 * the oven. The middle steps find their targets through fields of their own screen classes. The
 * dough finders look at the screen anew whenever they are called, so one finder serves three
 * repeated gestures and moves on as pieces are filled and covered. On another screen they yield a
 * null node or an empty area.
 */
#include "support/egg_puff_play.h"

#include "recipes/egg_puff/level5_1.h"
#include "recipes/egg_puff/level5_2.h"
#include "support/cook_targets.h"

namespace cook {

StepPlay eggPuffStep1() {
    // Queue order decides which item each drag takes; the labels only name it.
    return {"Level5",
            {
                lightStove(),
                dragNextItem("oil bottle"),
                dragNextItem("butter bowl"),
                dragNextItem("cumin seeds shaker"),
                dragNextItem("onion bowl"),
                dragNextItem("tomato bowl"),
                dragNextItem("chilli powder shaker"),
                dragNextItem("coriander powder shaker"),
                dragNextItem("salt shaker"),
                dragNextItem("ginger-garlic paste bowl"),
                dragNextItem("water jug"),
                rubNextItem("stir"),
                dragNextItem("coriander leaves bowl"),
                putOutStove(),
            }};
}

// The egg number is also its index in the step's items, so it must be 1 or 2. The three drags
// depend on each other: egg to the board, knife across it, cut egg away.
std::vector<Gesture> eggPuffEggCut(int egg) {
    const std::string name = egg == 1 ? "first" : "second";
    NodeFinder boiledEgg = [egg](BaseScreen& s) -> bw::Node* {
        auto* step = dynamic_cast<Level5_1*>(&s);
        return step ? step->items[static_cast<std::size_t>(egg)] : nullptr;
    };
    return {
        dragTo(name + " boiled egg", boiledEgg, screenArea(383, 350, 100, 100)),
        dragTo(name + " cut", field(&CookingStep::knifeSprite), screenArea(473, 187, 50, 50)),
        dragTo(name + " cut egg", field(&Level5_1::boardEgg), screenArea(171, 710, 50, 50)),
    };
}

StepPlay eggPuffStep2() {
    std::vector<Gesture> gestures = eggPuffEggCut(1);
    // The second egg's gestures follow all of the first's, since both use the same knife and board
    // egg.
    for (Gesture& g : eggPuffEggCut(2)) gestures.push_back(std::move(g));
    return {"Level5_1", gestures};
}

namespace {

Level5_2* doughStep(BaseScreen& s) { return dynamic_cast<Level5_2*>(&s); }

// The cut line's box when the knife's grab puts it at S(x, y).
AreaFinder cutLineAt(float x, float y) {
    return [x, y](BaseScreen& s) {
        Level5_2* step = doughStep(s);
        if (!step) return bw::Rect();
        const bw::Size size = step->cutLine->getContentSize() * step->cutLine->getScale();
        return bw::Rect(x * s.scaleX - size.width / 2, y * s.scaleY - size.height / 2, size.width, size.height);
    };
}

// Where the finger holds the spatula so that its spreading corner lies on
// the first piece still without filling.
AreaFinder spreadOverNextPiece() {
    return [](BaseScreen& s) {
        Level5_2* step = doughStep(s);
        // Pieces are numbered from 1, which leaves 0 to mean that none is hidden any more.
        const int piece = step ? Level5_2::firstHidden(step->fillings) : 0;
        if (piece == 0) return bw::Rect();
        const bw::Vec2 target = step->fillings[piece]->getPosition();
        const bw::Size size = step->spatulaSprite->getContentSize() * step->spatulaSprite->getScale();
        const bw::Vec2 anchor = step->spatulaSprite->getAnchorPoint();
        // The square's centre, (40, 45) unscaled from the box's corner.
        const bw::Vec2 finger(target.x + anchor.x * size.width - 40, target.y + anchor.y * size.height - 45);
        // A 4 x 4 area around that point leaves the finger almost no play.
        return bw::Rect(finger.x - 2, finger.y - 2, 4, 4);
    };
}

NodeFinder nextPlateCover() {
    return [](BaseScreen& s) -> bw::Node* {
        Level5_2* step = doughStep(s);
        if (!step) return nullptr;
        // Takes the lowest-numbered cover still visible on the plate, so a cover counts as used
        // once it is hidden.
        for (int i = 1; i <= Level5_2::kPieces; ++i) {
            if (step->plateCovers[i]->isVisible()) return step->plateCovers[i];
        }
        return nullptr;
    };
}

AreaFinder nextBareFilling() {
    return [](BaseScreen& s) {
        Level5_2* step = doughStep(s);
        // The target is a cover that is still hidden; its box already marks where the piece lies.
        const int piece = step ? Level5_2::firstHidden(step->doughCovers) : 0;
        return piece == 0 ? bw::Rect() : worldBox(step->doughCovers[piece]);
    };
}

}  // namespace

StepPlay eggPuffStep3() {
    const Condition pointed = hintShown(1);
    // The pointer hand serves twice in the folds: its visibility is the cue and its own place is
    // where the tap lands.
    NodeFinder pointer = [](BaseScreen& s) -> bw::Node* { return s.hintHands[1]; };
    // Rolling and both cuts come first, then all spreads, all covers and all folds; each gesture
    // waits for the pointer.
    std::vector<Gesture> gestures = {
        rub("roll", field(&Level5_2::rollerSprite), screenArea(382, 495, 150, 150), 150).when(pointed),
        dragTo("first cut", field(&CookingStep::knifeSprite), cutLineAt(297, 485)).when(pointed),
        dragTo("second cut", field(&CookingStep::knifeSprite), cutLineAt(480, 485)).when(pointed),
    };
    for (const char* name : {"first spread", "second spread", "third spread"})
        gestures.push_back(dragTo(name, field(&Level5_2::spatulaSprite), spreadOverNextPiece()).when(pointed));
    for (const char* name : {"first cover", "second cover", "third cover"})
        gestures.push_back(dragTo(name, nextPlateCover(), nextBareFilling()).when(pointed));
    // Each fold is a tap where the pointer shows, just below a covered piece.
    for (const char* name : {"first fold", "second fold", "third fold"})
        gestures.push_back(tap(name, pointer).ready(Readiness::kFree).when(pointed));
    return {"Level5_2", gestures};
}

StepPlay eggPuffStep4() { return {"Levle5_3", bakeInOven()}; }

RecipePlay eggPuffPlay() { return {eggPuffStep1(), eggPuffStep2(), eggPuffStep3(), eggPuffStep4()}; }

}  // namespace cook
