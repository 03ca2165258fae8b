#pragma once
// The scripted cook's play of the masala egg curry recipe.
#include "support/scripted_cook.h"

namespace cook {

StepPlay curryStep();
RecipePlay curryPlay();

}  // namespace cook
