#pragma once
// The finished dish of each recipe as the eating scene shows it: a base
// (plate or pot back) and the food, both stretched by the screen scales, and
// nested parts on one of them. After the dish has been copied into the
// edible picture, some nested parts are hidden so that they exist only
// there and can be eaten.
#include <vector>

#include "engine/math/geometry.h"

enum class DishHolder { kPlate, kFood };

struct DishSetup {
    const char* plate = nullptr;
    bw::Vec2 plateAt{397.97702f, 387.205383f};  // design position
    const char* food = nullptr;
    bw::Vec2 foodAt{393.983582f, 406.174164f};
    // Nested parts, in the order they are added, at z-order 1 on `holder`.
    std::vector<const char*> parts;
    DishHolder holder = DishHolder::kFood;
    bool partsAtHolderCentre = true;
    bw::Vec2 partsAt;  // in the holder's own coordinates, when not centred
    // The plate is copied into the edible picture too (not only the food).
    bool plateIsEdible = false;
    // Indices of `parts` hidden once the dish is in the edible picture.
    std::vector<int> edibleOnlyParts;
};

// The dish of recipe 1 to 6; nullptr for any other number.
const DishSetup* dishFor(int choiseLevel);
