#pragma once
// The eating scene as the scripted cook plays it, whatever the recipe: ten
// bites once the dish is edible (its photo taken), the camera, and, once the
// frame has landed, its share button.
#include <vector>

#include "support/scripted_cook.h"

namespace cook {

// The bites and the camera's tap.
std::vector<Gesture> eatDish();
// The frame's share button.
Gesture shareFramedPhoto();

}  // namespace cook
