/*
 * Describes the toast recipe as data: three functions each return a step name with an ordered list
 * of actions, and toastPlay joins them in playing order. The drags are either named by a label
 * alone or tied to a sprite and a drop zone.
 */
#include "support/toast_play.h"

#include "recipes/egg_chilli_toast/level4_1.h"
#include "recipes/egg_chilli_toast/level4_2.h"
#include "support/cook_targets.h"

namespace cook {

// Nine drags, then one rub as the last entry.
StepPlay toastMixStep() {
    return {"Level4",
            {
                dragNextItem("chopped egg bowl"),
                dragNextItem("cheese bowl"),
                dragNextItem("chilli powder shaker"),
                dragNextItem("chilli flakes shaker"),
                dragNextItem("salt shaker"),
                dragNextItem("green chilli bowl"),
                dragNextItem("egg white bowl"),
                dragNextItem("coriander bowl"),
                dragNextItem("milk jug"),
                rubNextItem("stir"),
            }};
}

StepPlay toastSpreadStep() {
    // Each spoonful is taken when the pointer shows the way to the spoon.
    const Condition pointed = hintShown(1);
    // Both drags use the same sprite and zone, so the condition on each is what separates the
    // second spoonful from the first.
    return {"Level4_1",
            {
                dragTo("first spoonful", field(&Level4_1::spoonSprite), spoonDropZone()).when(pointed),
                dragTo("second spoonful", field(&Level4_1::spoonSprite), spoonDropZone()).when(pointed),
            }};
}

StepPlay toastToastingStep() {
    return {"Level4_2",
            {
                lightStove(),
                dragNextItem("butter bowl"),
                // The plate is offered; the finger takes the bread lying on it.
                dragNextItem("bread on its plate"),
                dragNextItem("lid"),
                putOutStove(),
            }};
}

// The order here is the playing order: Level4, Level4_1, Level4_2.
RecipePlay toastPlay() { return {toastMixStep(), toastSpreadStep(), toastToastingStep()}; }

}  // namespace cook
