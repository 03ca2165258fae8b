#pragma once
// The oven tap sequence: a dish in front of an open oven is swiped up into
// it; then taps close the door, turn the knob on (the baked look fades in
// for 6 s), turn it off and open the door; the dish slides back out and
// the step ends. The whole state is the dish's opacity, counted down from
// 255 to 248; the tap hint hand points at the next door or knob tap.
//
// A step adds `addOven(defaultOvenDef())` in addSprites (it builds
// ovenSprite, ovenKnobSprite, ovenDoorSprite, dishSprite, dishBakedSprite
// and tapHintHand); unless the step gave a first hint of its own, the
// oven's (the voice and the swipe into the oven) becomes the first hint.
#include <functional>
#include <string>

#include "recipes/mechanics/cooking_step.h"

struct OvenDef {
    // What another oven step changes.
    std::string dishImage = "BE2_pot_oven1.png";
    std::string bakedImage = "BE2_pot_oven2.png";
    DesignPoint dishHome = atT(350.055878f, 419.152832f);
    DesignPoint swipeStart = atT(354.049286f, 456.092041f);
    DesignPoint swipeEnd = atT(354.049286f, 658.758484f);
    std::string voice = "bake egg in oven.mp3";

    // The same in every oven step.
    std::string ovenImage = "oven_1.png";
    std::string doorClosedImage = "oven_2.png";
    std::string doorOpenImage = "oven_3.png";
    std::string knobImage = "oven_4.png";
    DesignPoint ovenPosition = atT(399.973694f, 597.858704f);
    DesignPoint knobPosition = atT(609.628601f, 636.794617f);
    DesignPoint doorPosition = atT(397.97702f, 597.858704f);
    DesignPoint handPosition = atT(564.784668f, 213.44043f);
    DesignPoint inOven = atT(347.060791f, 620.878479f);
    float inOvenScale = 0.8f;  // times scaleMin
    float swipeThreshold = 2;
    DesignPoint doorHintOpen = atT(337.07724f, 406.174164f);
    DesignPoint knobHint = atT(643.622131f, 607.79303f);
    DesignPoint doorHintClosed = atT(337.07724f, 636.794617f);
    DesignPoint praisePoint = atT(368.026276f, 426.141296f);
    float slideSeconds = 0.5f;
    float waitBeforeOut = 0.5f;
    float knobSeconds = 0.2f;
    float bakeSeconds = 6;
    int doorClosedZ = 10;
    int doorOpenedZ = 4;
    int dishZ = 5;
    // A release disarms the swipe (false: a later upward move in any touch
    // still sends the dish in).
    bool releaseDisarms = true;
    // After the dish is back out; empty: Next shown and enabled, then the
    // praise burst at the praise point.
    std::function<void()> onDone;
};
inline OvenDef defaultOvenDef() { return OvenDef(); }

class Oven : public StepMechanic {
public:
    // The opacity step counter.
    enum State : unsigned char {
        kOnTable = 255,
        kInOven = 254,
        kDoorClosed = 253,
        kBaking = 252,
        kBaked = 251,
        kKnobTurningOff = 250,
        kKnobOff = 249,
        kDone = 248,
    };

    Oven(CookingStep& step, OvenDef def);
    const OvenDef& def() const { return def_; }
    void build();

    // The first hint: the voice, then the swipe hint on hintHands[2].
    std::function<void()> firstHint();
    State state() const;

    void touchBegan() override;  // dish, door, knob, in that order
    void touchMoved() override;  // the swipe
    void touchEnded() override;  // disarms the dish (unless the step keeps it armed)

private:
    OvenDef def_;
};
