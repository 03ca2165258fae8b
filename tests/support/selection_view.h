#pragma once
// The recipe-selection strip as a person sees it.
#include "engine/math/geometry.h"

class LevelSelect;

namespace cook {

// Scrolls the strip so that the button of `tag` (1 to 6) stands as near the
// middle of its view as the strip allows, and gives the button's centre on
// screen.
bw::Vec2 showRecipeButton(LevelSelect& selection, int tag);

}  // namespace cook
