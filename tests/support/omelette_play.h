#pragma once
// The scripted cook's play of the omelette sprout roll recipe.
#include "support/scripted_cook.h"

namespace cook {

StepPlay omeletteStep1();
StepPlay omeletteStep2();
StepPlay omeletteStep3();
RecipePlay omelettePlay();

}  // namespace cook
