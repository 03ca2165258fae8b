#pragma once
// The two kitchen views the recipe steps stand in, as the StepSetup a step
// starts from; the step sets only what is its own (its K when it differs,
// its recipe number, banner and interstitial):
//
//     StepSetup s = stoveSideSetup();
//     s.yOffsetFactor = 400;
//     s.interstitial = InterstitialCall::kSecond;
#include "common/base_screen.h"

// A background behind a table whose centre stands at `tableHeight`, K the same.
inline StepSetup kitchenViewSetup(const char* background, const char* table, float tableHeight) {
    StepSetup s;
    s.background = background;
    s.table = table;
    s.tableHeight = tableHeight;
    s.yOffsetFactor = tableHeight;
    return s;
}

// The stove's side.
inline StepSetup stoveSideSetup() { return kitchenViewSetup("scene_bg3.png", "scene_bg4.png", 444.111725f); }

// The oven's side.
inline StepSetup ovenSideSetup() { return kitchenViewSetup("scene_bg2.png", "scene_bg1.png", 328.302338f); }
