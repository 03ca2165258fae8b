/*
 * Lists the gestures of each step beside the name of its scene, in playing order. The first step
 * takes its items from the ingredient queue, the second mostly names sprite fields and waits for
 * the pointer hint, and the third is the shared oven sequence.
 */
#include "support/baked_egg_play.h"

#include "recipes/baked_egg/level1_1.h"
#include "support/cook_targets.h"

namespace cook {

StepPlay bakedEggStep1() {
    // Labels do not select anything: each drag takes whatever the queue offers at that moment, so
    // the order here must follow the queue's.
    return {"Level1",
            {
                lightStove(),
                dragNextItem("oil bottle"),
                dragNextItem("garlic plate"),
                dragNextItem("onion plate"),
                dragNextItem("capsicum plate"),
                dragNextItem("tomato plate"),
                dragNextItem("salt shaker"),
                dragNextItem("mixed herbs shaker"),
                dragNextItem("chilli powder shaker"),
                rubNextItem("first stir"),
                dragNextItem("tomato puree bowl"),
                dragNextItem("water jug"),
                rubNextItem("second stir"),
                putOutStove(),
            }};
}

StepPlay bakedEggStep2() {
    // Each portion is taken when the pointer shows the way to it.
    const Condition pointed = hintShown(1);
    // Both spoonfuls drag the same sprite, so only the hint separates the second from the first.
    return {"Level1_1",
            {
                dragTo("first egg", field(&Level1_1::dishEgg1), eggDropZone()).when(pointed),
                dragTo("second egg", field(&Level1_1::dishEgg2), eggDropZone()).when(pointed),
                dragTo("first spoonful", field(&Level1_1::spoonSprite), spoonDropZone()).when(pointed),
                dragTo("second spoonful", field(&Level1_1::spoonSprite), spoonDropZone()).when(pointed),
                dragNextItem("mixed herbs shaker").when(pointed),
            }};
}

StepPlay bakedEggStep3() { return {"Level1_2", bakeInOven()}; }

RecipePlay bakedEggPlay() { return {bakedEggStep1(), bakedEggStep2(), bakedEggStep3()}; }

}  // namespace cook
