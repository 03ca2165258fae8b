/*
 * Plays the whole recipe as a single step, from lighting the stove to putting it out, with the
 * ingredients drawn from the step's queue in order.
 */
#include "support/curry_play.h"

#include "recipes/mechanics/cooking_step.h"
#include "support/cook_targets.h"

namespace cook {

StepPlay curryStep() {
    // The spoon is the queue's offered item for both the tap and the rub after it; the tap waits
    // for the tap hand, which is a different hint from the pointer.
    return {"Level6",
            {
                lightStove(),
                dragNextItem("oil bottle"),
                dragNextItem("onion bowl"),
                dragNextItem("ginger-garlic paste bowl"),
                dragNextItem("turmeric shaker"),
                dragNextItem("chilli powder shaker"),
                dragNextItem("chopped chilli bowl"),
                dragNextItem("tomato bowl"),
                dragNextItem("salt shaker"),
                dragNextItem("coriander bowl"),
                rubNextItem("first stir"),
                dragNextItem("egg bowl"),
                dragNextItem("lid"),
                // The spoon is tapped when the tap hand asks for it.
                tap("spoon", nextItem()).when(shown(field(&CookingStep::tapHintHand))),
                rubNextItem("second stir"),
                putOutStove(),
            }};
}

RecipePlay curryPlay() { return {curryStep()}; }

}  // namespace cook
