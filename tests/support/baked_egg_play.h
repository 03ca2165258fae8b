#pragma once
// The baked egg recipe as the scripted cook plays it: the gestures of its
// three steps, from the knob of Level1 to the oven door of Level1_2.
#include "support/scripted_cook.h"

namespace cook {

StepPlay bakedEggStep1();
StepPlay bakedEggStep2();
StepPlay bakedEggStep3();
RecipePlay bakedEggPlay();

}  // namespace cook
