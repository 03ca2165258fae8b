#pragma once
// The curry's spoon tap: a tap on the spoon (its grab) stirs the eggs by
// itself. The spoon runs a fixed path from wherever the finger put it,
// while the eggs in the pan turn into the coated eggs in two looks; then
// the spoon leaves upwards and the next tool slides in. Input is off from
// the tap until the path has ended.
#include <string>
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct SpoonPathMove {
    float seconds;
    DesignPoint to;
};

struct SpoonTapDef {
    // One pass of the path, run `passes` times.
    std::vector<SpoonPathMove> path = {
        {0.3f, atS(291, 666)}, {0.2f, atS(299, 700)}, {0.3f, atS(291, 666)}, {0.2f, atS(299, 685)},
        {0.3f, atS(297, 720)}, {0.2f, atS(299, 700)}, {0.3f, atS(299, 700)}, {0.2f, atS(299, 700)},
    };
    int passes = 2;
    // After the path: input back this much later.
    float inputDelay = 0.1f;

    // The eggs in the pan give way to the coated eggs after `coatDelay`;
    // the coated eggs take their second look `secondLookDelay` later, and
    // `leaveDelay` after that the spoon leaves and the next tool comes.
    std::vector<bw::Sprite*> eggs;
    bw::Sprite* coated = nullptr;
    std::string secondLook = "ME_screen1_egg_ani2.png";
    float coatDelay = 1.5f;
    float secondLookDelay = 1.7f;
    float leaveDelay = 1.7f;
    int exitSide = 4;
    bw::Sprite* nextTool = nullptr;
    int nextToolSide = 4;
};

// Starts the tap on the spoon just grabbed (the queue's grab hook).
void runSpoonTap(CookingStep& step, bw::Sprite* spoon, const SpoonTapDef& def);
