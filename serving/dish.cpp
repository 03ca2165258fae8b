/*
 * Holds the pictures, positions and eating rules of the six dishes as a table that is built once
 * and looked up by recipe number. Fields a recipe doesn't set keep the defaults of DishSetup, so
 * each case lists only what differs.
 */
#include "serving/dish.h"

namespace {

DishSetup makeDish(int recipe) {
    DishSetup dish;
    switch (recipe) {
        case 1:  // baked egg
            dish.plate = "pot_back.png";
            dish.food = "pot_middle.png";
            dish.parts = {"pot_front.png"};
            dish.holder = DishHolder::kPlate;
            break;
        case 2:  // omelette sprout roll
            dish.plate = "SP3_plate.png";
            dish.food = "SP3_plae_food.png";
            dish.parts = {"SP3_capsicum.png", "SP3_bowl_back.png", "SP3_bowl_middle.png", "SP3_bowl_front.png"};
            dish.plateIsEdible = true;
            dish.edibleOnlyParts = {0, 2};  // the capsicum and the bowl's filling
            break;
        case 3:  // honey chilli egg
            dish.plate = "HC3_plate.png";
            dish.food = "HC3_plate_1.png";
            break;
        case 4:  // egg chilli toast
            dish.plate = "HC3_plate.png";
            dish.food = "CT_screen4_ready_food.png";
            break;
        case 5:  // egg puff
            dish.plate = "SP3_plate.png";
            dish.plateAt = {320, 421};
            dish.food = "EP_screen5_ready_food.png";
            dish.foodAt = {320, 451};
            // The indices in `edibleOnlyParts` follow the order of this list. Without the capsicum
            // in front, the bowl's filling is part 1 here, where recipe 2 has it as part 2.
            dish.parts = {"SP3_bowl_back.png", "SP3_bowl_middle.png", "SP3_bowl_front.png"};
            dish.holder = DishHolder::kPlate;
            dish.partsAtHolderCentre = false;
            dish.partsAt = {692.5f, 188.5f};
            dish.plateIsEdible = true;
            dish.edibleOnlyParts = {1};  // the bowl's filling
            break;
        case 6:  // masala egg curry
            dish.plate = "HC3_plate.png";
            dish.food = "ME_screen2_ready_food.png";
            dish.foodAt = {411, 393};
            break;
        default: break;
    }
    return dish;
}

}  // namespace

const DishSetup* dishFor(int choiseLevel) {
    // Built on the first call and kept until the program ends, so the returned pointers stay
    // valid. Recipe 1 is at index 0 and recipe 6 at index 5, hence the range check before the
    // lookup.
    static const DishSetup dishes[] = {makeDish(1), makeDish(2), makeDish(3), makeDish(4), makeDish(5), makeDish(6)};
    if (choiseLevel < 1 || choiseLevel > 6) return nullptr;
    return &dishes[choiseLevel - 1];
}
