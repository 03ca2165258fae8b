/*
 * Describes the three steps of the recipe as lists of gestures for the scripted cook. A gesture
 * names what to drag and where to, mostly through finders: small functions that look at the screen
 * they are given and return a node or an area. Because they read the screen's state at the time of
 * the call, the same gesture can be repeated and meet the next cut or the next piece. A finder
 * that meets another screen, or finds nothing left, returns a null node or an empty area.
 */
#include "support/honey_chilli_play.h"

#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "recipes/mechanics/knife_cut.h"
#include "support/cook_targets.h"

namespace cook {

namespace {

// Null when the screen is another step; each finder checks for that before it reads the step's
// fields.
template <class Step>
Step* as(BaseScreen& s) {
    return dynamic_cast<Step*>(&s);
}

// The zone the knife must meet for its next cut.
AreaFinder knifeZone() {
    // The zone is filled in by the step's knife cut, so it follows the cut that is due; without
    // one it stays a default rectangle.
    return [](BaseScreen& s) {
        bw::Rect zone;
        auto* step = as<CookingStep>(s);
        if (step && step->knifeCut()) step->knifeCut()->currentZone(zone);
        return zone;
    };
}

Gesture cut(const std::string& label) {
    return dragTo(label, field(&CookingStep::knifeSprite), knifeZone()).when(hintShown(1));
}

// An item of the batter step by its number.
NodeFinder batterItem(int index) {
    // The index is captured by value, since the finder is called after batterItem has returned.
    return [index](BaseScreen& s) -> bw::Node* {
        auto* step = as<Level3_1>(s);
        return step ? step->items[static_cast<std::size_t>(index)] : nullptr;
    };
}

// The first egg piece still on the plate.
NodeFinder piecesOnPlate() {
    // Pieces are numbered from 1 to kPieces inclusive. Visibility tells which are left, so a piece
    // must be hidden once taken for the next call to move on.
    return [](BaseScreen& s) -> bw::Node* {
        auto* step = as<Level3_1>(s);
        if (!step) return nullptr;
        for (int n = 1; n <= Level3_1::kPieces; ++n) {
            if (step->eggPieces[n]->isVisible()) return step->eggPieces[n];
        }
        return nullptr;
    };
}

// Where the finger takes the spatula so that its blade covers the first
// fried piece in the pan (the blade lies right of and below the finger).
AreaFinder underFirstFriedPiece() {
    return [](BaseScreen& s) {
        auto* step = as<Level3_1>(s);
        if (!step) return bw::Rect();
        bw::Sprite* spatula = step->items[Level3_1::kSpatula];
        const bw::Rect box = spatula->getBoundingBox();
        const bw::Vec2 at = spatula->getPosition();
        // Offset from the spatula's position to the centre of its blade, a point 15 left of the
        // box's right edge and 85 above its bottom. With the spatula at (300, 300), right edge 400
        // and bottom 200, it is (85, -15).
        const bw::Vec2 bladeCentre(box.getMaxX() - 40 + 25 - at.x, box.getMinY() + 60 + 25 - at.y);
        for (int n = 1; n <= Level3_1::kPieces; ++n) {
            if (!step->panPieces[n]->isVisible()) continue;
            // Takes the blade offset away from a point 10 right of and above the piece's position.
            // With the offset (85, -15), a piece at (250, 500) puts the finger at (175, 525).
            bw::Vec2 finger = step->panPieces[n]->getPosition() + bw::Vec2(10, 10) - bladeCentre;
            // Keeps the 2 x 2 area, which starts 1 left of the finger, at x = 1 or more for a
            // piece near the left edge.
            finger.x = std::max(finger.x, 2.0f);
            return bw::Rect(finger.x - 1, finger.y - 1, 2, 2);
        }
        return bw::Rect();
    };
}

// Where the loaded spatula meets the plate's unload square.
AreaFinder onThePlate() {
    return [](BaseScreen& s) {
        auto* step = as<Level3_1>(s);
        if (!step) return bw::Rect();
        const bw::Vec2 plate = step->plateSprite->getPosition();
        // A 20 x 20 area centred 100 left of the plate's position: a plate at (500, 400) gives x
        // and y both from 390 to 410.
        return bw::Rect(plate.x - 110, plate.y - 10, 20, 20);
    };
}

// Holds only while the moving piece is fully opaque, has no action running and is not dipped, so
// the next piece is not picked up while the last one is still under way.
Condition platePickOpen() {
    return [](BaseScreen& s) {
        auto* step = as<Level3_1>(s);
        bw::Sprite* piece = step ? step->items[Level3_1::kPiece] : nullptr;
        return piece && piece->getOpacity() == 255 && piece->getNumberOfRunningActions() == 0 && !step->isDipped;
    };
}

NodeFinder sauceSpoon(int n) {
    return [n](BaseScreen& s) -> bw::Node* {
        auto* step = as<Level3_2>(s);
        return step ? step->spoons[n] : nullptr;
    };
}

}  // namespace

// The drag starts at a piece on the plate, but the condition looks at the separate kPiece item,
// which the next gesture drags to the pan.
Gesture takePieceToBatter() {
    return dragTo("piece into the batter", piecesOnPlate(), screenArea(602, 503, 50, 50)).when(platePickOpen());
}

Gesture takeDippedPieceToPan() {
    return dragTo("dipped piece into the pan", batterItem(Level3_1::kPiece), screenArea(215, 435, 150, 150));
}

Gesture liftFriedPiece() {
    return dragTo("spatula under a fried piece", batterItem(Level3_1::kSpatula), underFirstFriedPiece());
}

Gesture unloadOnPlate() {
    return dragTo("spatula onto the plate", batterItem(Level3_1::kSpatula), onThePlate());
}

StepPlay honeyChilliStep1() {
    // The three cuts differ only in their labels; the knife's current zone sets them apart.
    return {"Level3",
            {
                cut("first cut"),
                cut("second cut"),
                cut("third cut"),
                dragTo("cut egg", field(&Level3::eggSprite), boxOf(field(&Level3::plateSprite))),
            }};
}

StepPlay honeyChilliStep2() {
    std::vector<Gesture> play = {lightStove(), dragNextItem("oil bottle")};
    // All pieces go into the pan before the first is lifted. With four pieces the play has 19
    // gestures: 2 to start, 8 to dip and fry, 8 to lift and unload, and 1 to put out the stove.
    for (int n = 0; n < Level3_1::kPieces; ++n) {
        play.push_back(takePieceToBatter());
        play.push_back(takeDippedPieceToPan());
    }
    for (int n = 0; n < Level3_1::kPieces; ++n) {
        play.push_back(liftFriedPiece());
        play.push_back(unloadOnPlate());
    }
    play.push_back(putOutStove());
    return {"Level3_1", play};
}

StepPlay honeyChilliStep3() {
    // One fixed area serves all four sauce spoons, which are picked by number and wait for the
    // hint; the other additions go by the step's next item.
    const AreaFinder pan = screenArea(243.231674f, 400.184021f, 150, 150);
    return {"Level3_2",
            {
                lightStove(),
                dragNextItem("oil bottle"),
                dragNextItem("dry chilli bowl"),
                dragNextItem("garlic bowl"),
                dragNextItem("ginger bowl"),
                dragNextItem("onion plate"),
                dragTo("chilli sauce spoon", sauceSpoon(1), pan).when(hintShown(1)),
                dragTo("honey spoon", sauceSpoon(2), pan).when(hintShown(1)),
                dragTo("lemon juice spoon", sauceSpoon(3), pan).when(hintShown(1)),
                dragTo("soya sauce spoon", sauceSpoon(4), pan).when(hintShown(1)),
                rubNextItem("first stir"),
                dragNextItem("fried eggs plate"),
                dragNextItem("spring onion plate"),
                rubNextItem("second stir"),
                putOutStove(),
            }};
}

RecipePlay honeyChilliPlay() { return {honeyChilliStep1(), honeyChilliStep2(), honeyChilliStep3()}; }

}  // namespace cook
