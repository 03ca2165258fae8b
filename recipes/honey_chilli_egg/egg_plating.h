#pragma once
// The cut egg dragged onto the plate (the boiled egg step's plating): taken
// at opacity 255 and at rest it shows its held image under the finger; the
// move in which its box meets the plate's sends it onto the plate, where
// it gives way to the four pieces and the step ends 0.4 s later; let go
// elsewhere it jumps back with its rest image and the swipe hint from the
// egg to the plate comes back 0.5 s later.
#include <string>
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct EggPlatingDef {
    int subStep = 2;
    bw::Sprite* egg = nullptr;
    bw::Sprite* plate = nullptr;
    std::vector<bw::Sprite*> pieces;
    std::string heldImage = "HC1_egg_6.png";
    std::string restImage = "HC1_egg_5.png";
    int heldZOrder = 10;
    float toPlateSeconds = 0.5f;
    float stepEndDelay = 0.4f;
    float rehintDelay = 0.5f;
};

class EggPlating : public StepMechanic {
public:
    EggPlating(CookingStep& step, EggPlatingDef def);
    const EggPlatingDef& def() const { return def_; }

    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    // The swipe hint on hintHands[2] from the egg S(397, 359) to the plate
    // S(623, 707).
    static void swipeHint(CookingStep& step);

private:
    void onPlate();

    EggPlatingDef def_;
    bool holding_ = false;
};
