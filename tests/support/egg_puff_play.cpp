#include "support/egg_puff_play.h"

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

}  // namespace cook
