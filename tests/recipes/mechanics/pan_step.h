#pragma once
// A stove step for the tests, laid out as the baked egg's first step: the
// stove set, the pan layers the items need, fryParticle, oilPourAnim, and a
// queue of the items the test gives (each made from the step, so it can
// point at the step's layers).
#include <functional>
#include <vector>

#include "recipes/mechanics/mechanics_test_step.h"

using ItemMaker = std::function<ItemDef(MechanicsTestStep&)>;

inline void buildPanStep(MechanicsTestStep& s, const std::vector<ItemMaker>& makers, QueueDef queueDef = defaultQueueDef()) {
    s.addStove(defaultStoveDef());
    s.addFryParticle();
    s.addOilPourAnim();
    IngredientQueue& queue = s.addQueue(queueDef);
    for (const ItemMaker& make : makers) queue.addItem(make(s));
}

// A plain item at the dock (nothing happens at its drop).
inline ItemMaker plainItem(const char* image = "BE1_plate.png") {
    return [image](MechanicsTestStep&) {
        ItemDef def = defaultItemDef();
        def.image = image;
        def.use = CustomDrop{[](int) {}};
        return def;
    };
}
