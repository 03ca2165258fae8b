#pragma once
// The batter step's piece handling: a touch on a piece on the plate hides
// it and shows the carried piece (items[2]) under the finger; carried into
// the bowl it is dipped (2.4 s, input off) and its batter coat fades in;
// the dipped piece, taken again, is carried into the pan, where it goes to
// the next pan place and fries in three stages. After the fourth piece the
// bowl leaves and the spatula comes. Let go elsewhere, the piece jumps back
// (to its plate place, or into the bowl once dipped).
#include "recipes/mechanics/design_point.h"
#include "recipes/mechanics/cooking_step.h"

class Level3_1;

struct BatterDipDef {
    DesignRect dipZone = rectS(602, 503, 50, 50);
    DesignRect fryZone = rectS(215, 435, 150, 150);
    DesignPoint dipPoint = atT(607, 412);
    float dipDown = 380, dipUp = 442;  // table y of the two dips' ends
    DesignPoint heldPointer = atS(247, 531);
    DesignPoint spatulaPointer = atS(201, 850);
};

class BatterDip : public StepMechanic {
public:
    BatterDip(CookingStep& step, Level3_1& scene, BatterDipDef def = BatterDipDef());

    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    // A plate pick is possible: the carried piece free (255), at rest, undipped.
    bool platePickOpen() const;

private:
    bool pickFromPlate();
    void dip();
    void intoPan();
    void landed(int place);
    void fryStages(int place);
    void afterFourth();

    Level3_1& scene_;
    BatterDipDef def_;
    bool holding_ = false;
};
