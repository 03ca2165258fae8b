#include "support/egg_puff_play.h"

#include "recipes/egg_puff/level5_1.h"
#include "support/cook_targets.h"

namespace cook {

StepPlay eggPuffStep1() {
    return {"Level5",
            {
                lightStove(),
                dragNextItem("oil bottle"),
                dragNextItem("butter bowl"),
                dragNextItem("cumin seeds shaker"),
                dragNextItem("onion bowl"),
                dragNextItem("tomato bowl"),
                dragNextItem("chilli powder shaker"),
                dragNextItem("coriander powder shaker"),
                dragNextItem("salt shaker"),
                dragNextItem("ginger-garlic paste bowl"),
                dragNextItem("water jug"),
                rubNextItem("stir"),
                dragNextItem("coriander leaves bowl"),
                putOutStove(),
            }};
}

std::vector<Gesture> eggPuffEggCut(int egg) {
    const std::string name = egg == 1 ? "first" : "second";
    NodeFinder boiledEgg = [egg](BaseScreen& s) -> bw::Node* {
        auto* step = dynamic_cast<Level5_1*>(&s);
        return step ? step->items[static_cast<std::size_t>(egg)] : nullptr;
    };
    return {
        dragTo(name + " boiled egg", boiledEgg, screenArea(383, 350, 100, 100)),
        dragTo(name + " cut", field(&CookingStep::knifeSprite), screenArea(473, 187, 50, 50)),
        dragTo(name + " cut egg", field(&Level5_1::boardEgg), screenArea(171, 710, 50, 50)),
    };
}

StepPlay eggPuffStep2() {
    std::vector<Gesture> gestures = eggPuffEggCut(1);
    for (Gesture& g : eggPuffEggCut(2)) gestures.push_back(std::move(g));
    return {"Level5_1", gestures};
}

StepPlay eggPuffStep4() { return {"Levle5_3", bakeInOven()}; }

}  // namespace cook
