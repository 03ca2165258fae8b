#pragma once
// The stove set: a stove whose flame flickers while lit, a pan, and a knob
// that lights the stove when slid right and puts it out when slid left.
// The stove's state is in the knob: tag 21 off (never lit), then the on
// tag (50); opacity 255 free, 254 locked.
//
// A step adds it first in addSprites (`addStove(defaultStoveDef())`), then
// its pan layers, fryParticle and items. Unless the step gave a first hint
// of its own, the knob-on swipe becomes the first hint (hintHands[2], 1 s
// after set-up). When the step's last cooking action is over it
// calls `stove.freeKnob()`, which offers the switch-off.
#include <functional>
#include <string>

#include "recipes/mechanics/cooking_step.h"

struct StoveDef {
    std::string stoveImage = "BE1_bake_stove.png";
    std::string flameImage = "BE1_stove_flame.png";
    std::string flameFlickerImage = "BE1_stove_flame1.png";
    std::string panImage = "BE1_pan.png";
    std::string knobImage = "BE1_stove_button.png";
    DesignPoint stovePosition = atT(249.221817f, 402.180756f);
    DesignPoint panPosition = atT(243.231674f, 409.16922f);
    DesignPoint knobPosition = atT(187.323685f, 197.517548f);
    int zOrder = 1;
    // A step without a pan of its own (the pan comes with a later item).
    bool addPan = true;

    // Knob: a slide of more than `slideThreshold` node units to the right
    // lights the stove; any move event less than that to the right puts it
    // out once the knob is free again.
    float slideThreshold = 2;
    float onDesignX = 295.323669f;   // x * scaleX, y kept
    float offDesignX = 187.323685f;
    float slideSeconds = 0.5f;
    int offTag = 21;
    int onTag = 50;
    // Tag given at the switch-off; the on tag stays when it is 0.
    int switchedOffTag = 0;
    DesignPoint swipeLeft = atT(188.322067f, 173.524109f);
    DesignPoint swipeRight = atT(300.138031f, 173.524109f);
    // From freeKnob() to the knob-off swipe on hintHands[3].
    float knobOffSwipeDelay = 1.5f;
    // Every release clears a grab of the knob. False: only a slide clears
    // it, so after a grab that did not slide, a move of any later touch
    // (measured from the grab's point) still slides the knob.
    bool releaseDisarmsKnob = true;

    // What switching on starts; empty: the queue start of the step's
    // ingredient queue.
    std::function<void()> onSwitchOn;
    // What switching off ends with; empty: the step end (praise burst at the
    // pan, Next shown and enabled).
    std::function<void()> onSwitchOff;
};

inline StoveDef defaultStoveDef() { return StoveDef(); }

class Stove : public StepMechanic {
public:
    Stove(CookingStep& step, StoveDef def);

    const StoveDef& def() const { return def_; }

    // Builds stoveSprite (with flameSprite), panSprite and knobSprite and
    // starts the flame flicker. Called by CookingStep::addStove.
    void build();

    // Knob grab, slide and release.
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    void touchEndedUnguarded() override;

    // The knob-on swipe on hintHands[2] (the first hint of a stove step).
    std::function<void()> knobOnSwipe();
    // Knob opacity 255; the knob-off swipe on hintHands[3] after the delay.
    void freeKnob();
    // The default switch-off continuation: praise burst at the pan, then the
    // Next button shown and enabled.
    void stepEndAtPan();

    bool isOn() const;      // the flame is lit
    bool isLocked() const;  // the knob is at opacity 254

    // The action tag of the sizzle that the oil pour starts on the knob.
    static constexpr int kSizzleTag = 3130;
    // Starts the sizzle: every 3.13 s "fry_donut.mp3" once, also after the
    // stove is put out, until the scene starts to leave the stage.
    void startSizzle();

private:
    void switchOn();
    void switchOff();

    StoveDef def_;
};
