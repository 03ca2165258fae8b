#pragma once
// The egg puff recipe as the scripted cook plays it.
#include "support/scripted_cook.h"

namespace cook {

StepPlay eggPuffStep1();
StepPlay eggPuffStep2();
StepPlay eggPuffStep3();
StepPlay eggPuffStep4();
RecipePlay eggPuffPlay();
// One boiled egg of the second step: to the board, cut, served.
std::vector<Gesture> eggPuffEggCut(int egg);

}  // namespace cook
