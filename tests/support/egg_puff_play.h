#pragma once
// The egg puff recipe as the scripted cook plays it.
#include "support/scripted_cook.h"

namespace cook {

StepPlay eggPuffStep1();
StepPlay eggPuffStep2();
StepPlay eggPuffStep4();
// One boiled egg of the second step: to the board, cut, served.
std::vector<Gesture> eggPuffEggCut(int egg);

}  // namespace cook
