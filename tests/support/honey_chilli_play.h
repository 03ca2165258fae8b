#pragma once
// The honey chilli egg as the scripted cook plays it: the knife's three
// cuts and the plating; the oil, the four pieces dipped and fried, the
// spatula's four lifts; the thirteen additions of the sauce step.
#include "support/scripted_cook.h"

namespace cook {

StepPlay honeyChilliStep1();
StepPlay honeyChilliStep2();
StepPlay honeyChilliStep3();
RecipePlay honeyChilliPlay();

// Parts of the batter step, for its misplay tests.
Gesture takePieceToBatter();
Gesture takeDippedPieceToPan();
Gesture liftFriedPiece();
Gesture unloadOnPlate();

}  // namespace cook
