#pragma once
// What the egg chilli toast's three steps share of their template set-up:
// the stove's side of the kitchen; K is each step's own.
#include <cstddef>

#include "common/base_screen.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/voice_table.h"

inline StepSetup toastStepSetup(float tableK, BannerCall banner, InterstitialCall interstitial) {
    StepSetup s = stoveSideSetup();
    s.yOffsetFactor = tableK;
    s.banner = banner;
    s.interstitial = interstitial;
    return s;
}
