#pragma once
// The baked egg's last step: the filled pot is baked by the oven tap
// sequence (swipe it in, close the door, knob on, 6 s, knob off, open the
// door). Next opens the eating scene.
#include "recipes/mechanics/cooking_step.h"

class Level1_2 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level1_2>(); }
    static Level1_2* create() { return createLayer<Level1_2>(); }

    Level1_2() = default;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    void nextRoute() override;
};
