/*
 * Lists the gestures of the omelette recipe's three steps as data for ScriptedCook. Each function
 * names its step and gives the gestures in the order the cook plays them, and omelettePlay()
 * strings the steps together. The tap on Next is left out because the cook adds it to each step
 * itself.
 */
#include "support/omelette_play.h"

#include "recipes/omelette_sprout_roll/level2_1.h"
#include "recipes/omelette_sprout_roll/level2_2.h"
#include "support/cook_targets.h"

namespace cook {

// The order matters: the cook starts a gesture only after the one before it has been played.
StepPlay omeletteStep1() {
    return {"Level2",
            {
                lightStove(),
                dragNextItem("oil bottle"),
                dragNextItem("garlic plate"),
                dragNextItem("onion plate"),
                dragNextItem("capsicum plate"),
                dragNextItem("salt shaker"),
                dragNextItem("pepper shaker"),
                dragNextItem("mixed herbs shaker"),
                dragNextItem("chilli flakes shaker"),
                dragNextItem("sprouts plate"),
                rubNextItem("stir"),
                putOutStove(),
            }};
}

StepPlay omeletteStep2() {
    // Each egg is taken when the pointer shows the way to the dish.
    const Condition pointed = hintShown(1);
    return {"Level2_1",
            {
                dragTo("first egg", field(&Level2_1::dishEgg1), eggDropZone()).when(pointed),
                dragTo("second egg", field(&Level2_1::dishEgg2), eggDropZone()).when(pointed),
                dragTo("third egg", field(&Level2_1::dishEgg3), eggDropZone()).when(pointed),
                rubNextItem("whisk"),
            }};
}

StepPlay omeletteStep3() {
    // The roll is tapped on the omelette when the tap hand asks for it.
    auto rollTap = [](const char* label) {
        // Both taps share target and cue, and the cue is looked up afresh before each. Readiness
        // kShown drops the default demand for full opacity and no running actions, so the omelette
        // may be tapped while it moves.
        return tap(label, field(&Level2_2::panOmelette))
            .ready(Readiness::kShown)
            .when(shown(field(&CookingStep::tapHintHand)));
    };
    return {"Level2_2",
            {
                lightStove(),
                dragNextItem("oil bottle"),
                dragNextItem("onion bowl"),
                dragNextItem("capsicum bowl"),
                dragNextItem("egg liquid bowl"),
                dragTo("sprouts by spoon", field(&Level2_2::spoonSprite), spoonDropZone()).when(hintShown(1)),
                putOutStove(),
                rollTap("first roll tap"),
                rollTap("second roll tap"),
            }};
}

// cook() passes the index in this list to its afterStep callback, so 0 is omeletteStep1().
RecipePlay omelettePlay() { return {omeletteStep1(), omeletteStep2(), omeletteStep3()}; }

}  // namespace cook
