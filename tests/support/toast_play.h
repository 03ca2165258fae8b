#pragma once
// The scripted cook's play of the egg chilli toast.
#include "support/scripted_cook.h"

namespace cook {

StepPlay toastMixStep();
StepPlay toastSpreadStep();
StepPlay toastToastingStep();
// The three steps, from the selection's toast button to the eating scene.
RecipePlay toastPlay();

}  // namespace cook
