#pragma once
// What the egg chilli toast's three steps share of their template set-up:
// the kitchen background and table; K is each step's own.
#include <cstddef>

#include "common/base_screen.h"
#include "recipes/mechanics/voice_table.h"

inline StepSetup toastStepSetup(float tableK, BannerCall banner, InterstitialCall interstitial) {
    constexpr float kTableHeight = 444.111725f;
    StepSetup s;
    s.background = "scene_bg3.png";
    s.table = "scene_bg4.png";
    s.tableHeight = kTableHeight;
    s.yOffsetFactor = tableK;
    s.banner = banner;
    s.interstitial = interstitial;
    return s;
}

