#pragma once
// What the omelette sprout roll's three steps share of their template set-up:
// the kitchen background and table, and the table's constant K.
#include <cstddef>

#include "common/base_screen.h"
#include "recipes/mechanics/voice_table.h"

inline StepSetup omeletteStepSetup(BannerCall banner, InterstitialCall interstitial) {
    constexpr float kTableK = 444.111725f;
    StepSetup s;
    s.background = "scene_bg3.png";
    s.table = "scene_bg4.png";
    s.tableHeight = kTableK;
    s.yOffsetFactor = kTableK;
    s.banner = banner;
    s.interstitial = interstitial;
    return s;
}

