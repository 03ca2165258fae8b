#pragma once
// What the honey chilli egg's three steps share of the template's
// parameters: the backgrounds and the table at K = 444.111725.
#include "common/base_screen.h"

inline StepSetup honeyChilliStepSetup() {
    StepSetup s;
    s.background = "scene_bg3.png";
    s.table = "scene_bg4.png";
    s.tableHeight = 444.111725f;
    s.yOffsetFactor = 444.111725f;
    return s;
}
