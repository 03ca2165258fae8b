#pragma once
// The egg puff's last step: the plate of puffs baked by the oven tap
// sequence (swipe it in, close the door, knob on, 6 s, knob off, open the
// door). Next opens the eating scene.
#include "recipes/mechanics/cooking_step.h"

class Levle5_3 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Levle5_3>(); }
    static Levle5_3* create() { return createLayer<Levle5_3>(); }

    Levle5_3() = default;

    // The oven's parts and the plate's state, as the oven keeps them.
    bw::Sprite*& ovenKnob = ovenKnobSprite;
    bw::Sprite*& ovenDoor = ovenDoorSprite;
    bw::Sprite*& plateSprite = dishSprite;  // its opacity is the step's state
    bw::Sprite*& bakedPlate = dishBakedSprite;
    bw::Vec2& plateTouchStart = dishTouchStart;
    bool& isPlateTouched = isDishTouched;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    void nextRoute() override;
};
