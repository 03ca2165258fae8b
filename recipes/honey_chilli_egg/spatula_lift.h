#pragma once
// The batter step's spatula lift: the spatula carried over the pan picks up
// the first visible fried piece whose place its blade meets (one per move
// event); carried onto the plate while loaded it unloads there (input off):
// it goes to the lift point of that piece, tips down, the plate shows its
// next fried piece with "Tick.mp3", and it jumps home. After the fourth the
// spatula leaves and the knob is free for the switch-off.
#include "recipes/mechanics/design_point.h"
#include "recipes/mechanics/cooking_step.h"

class Level3_1;

struct SpatulaLiftDef {
    DesignPoint home = atS(89, 827);
    DesignPoint emptyPointer = atS(243, 442);
    DesignPoint restPointer = atS(201, 850);
    bw::Vec2 contentAt = {189, 59};  // on the spatula, unscaled
    // The blade: a 50 x 50 square (unscaled) whose lower left corner is this
    // far in from the spatula box's right edge and up from its bottom.
    float bladeIn = 40, bladeUp = 60, bladeSide = 50;
    float placeSide = 20;       // a pan place's square, from its position
    float plateSide = 50;       // times scaleX / scaleY, from the plate's position
    bw::Vec2 tipBy = {-10, -80};
};

class SpatulaLift : public StepMechanic {
public:
    SpatulaLift(CookingStep& step, Level3_1& scene, SpatulaLiftDef def = SpatulaLiftDef());

    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    // The blade square and the unload square, as the hit tests use them.
    bw::Rect blade() const;
    bw::Rect unloadZone() const;

private:
    void lift(int place);
    void unload();
    void liftDone();

    Level3_1& scene_;
    SpatulaLiftDef def_;
    bool holding_ = false;
};
