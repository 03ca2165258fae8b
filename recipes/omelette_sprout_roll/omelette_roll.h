#pragma once
// The omelette rolled by two taps on the pan, once the stove is out: the
// first tap clears the fillings' layers and shows the half-rolled omelette,
// the second shows it rolled and ends the step. The tap hint hand asks for
// each tap; after a tap input stays off for a moment, and a third tap takes
// nothing.
//
// The roll's state is in its sprites: `roll` gets the tag `firstTapTag` at
// the first tap, opacity 254 (and hidden) at the second.
#include <string>
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct OmeletteRollDef {
    // Where a tap counts.
    DesignRect area = rectS(105, 395, 180, 141);
    // The knob's tag that opens the roll (the stove put out).
    int knobTag = 786;
    bw::Sprite* roll = nullptr;      // the rolled part, hidden until the first tap
    bw::Sprite* omelette = nullptr;  // the omelette, which changes picture
    // Layers cleared (opacity 0) at the first tap.
    std::vector<bw::Sprite*> cleared;
    std::string halfRolledImage = "SP2_pan_ani6_1.png";
    std::string rolledImage = "SP2_pan_ani8.png";
    int firstTapTag = 10;
    // After the first tap: the hand back, then input; after the second: input.
    float handBackDelay = 1.0f;
    float inputAfterHand = 0.1f;
    float inputAfterLastTap = 1.1f;
};

class OmeletteRoll : public StepMechanic {
public:
    OmeletteRoll(CookingStep& step, OmeletteRollDef def);
    const OmeletteRollDef& def() const { return def_; }

    void touchBegan() override;

    // Taps taken so far (0, 1 or 2).
    int taps() const;

private:
    void firstTap();
    void secondTap();

    OmeletteRollDef def_;
};
