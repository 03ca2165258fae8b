#pragma once
// The scripted cook's play of the egg chilli toast.
#include "support/scripted_cook.h"

namespace cook {

StepPlay toastSpreadStep();
StepPlay toastToastingStep();
// The steps built so far, in order.
RecipePlay toastPlay();

}  // namespace cook
