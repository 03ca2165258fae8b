#pragma once
// Spoon transfer: the touch that takes the empty spoon loads it (its content
// shows, the bowl's content shrinks by 0.018 and sinks 2 units); carried
// onto the drop zone, the spoon moves to the spoonful's drop point, tilts
// while its load slides off, the spoonful's layer shows with
// "whoo_came.mp3", and the spoon jumps back. The spoon's tag counts the
// spoonfuls (0 before the first, + 10 at each, up to 10 * (n - 1)).
//
// The step builds the bowl, its content, the spoon, the spoon content and
// the layers, fills the definition and adds `addSpoonTransfer(def)`; the
// mechanic takes touches while `subStep` is `def.subStep`. The defaults are
// the baked egg's step 2.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct SpoonfulDef {
    DesignPoint dropPoint;
    bw::Sprite* layer = nullptr;
    // Empty: after a spoonful that is not the last, the pointer hint at the
    // spoon's pointer point (0.6 s after the tip) and input (0.7 s); after
    // the last, a praise burst at the vessel and nothing else.
    std::function<void()> after;
};

struct SpoonTransferDef {
    int subStep = 2;
    bw::Sprite* spoon = nullptr;
    bw::Sprite* spoonContent = nullptr;
    bw::Node* bowlContent = nullptr;
    bw::Node* vessel = nullptr;
    std::vector<SpoonfulDef> spoonfuls;

    DesignRect dropZone = rectS(387, 438, 50, 50);
    DesignPoint vesselHint = atS(383.001617f, 513.162659f);
    int vesselHintRotation = 180;
    DesignPoint spoonHint = atS(624.604004f, 683.717407f);
    // Grab: the click, the z-order while held (0: unchanged), and whether
    // the spoon jumps under the finger at once or at the first move.
    bool clickAtGrab = false;
    int heldZOrder = 0;
    bool toFingerAtGrab = false;
    bw::Vec2 contentHome = {41.060791f, 28.573914f};  // local, unscaled
    bw::Vec2 contentSlideTo = {-20, -40};            // local, unscaled
    float loadScale = 0.018f;
    float loadSink = 2;
    float toDropSeconds = 0.5f;
    float tilt = -20;
    // The spoon tilts while its load slides off (false), or on its way to
    // the drop point, the load sliding off after it has arrived (true).
    bool tiltOnApproach = false;
    float tiltSeconds = 0.3f;
    std::string sound = "whoo_came.mp3";  // none when empty
    float jumpSeconds = 0.5f;
    float jumpHeight = 150;
    // Where every return jumps the spoon to; empty: where the grab took it.
    std::optional<DesignPoint> home;
    // The return: every sound effect stopped first, the z-order it gets
    // (0: unchanged), a wait after the jump.
    bool returnStopsSounds = false;
    int returnedZOrder = 0;
    float returnWait = 0;
    // A release: every sound effect stopped first (a missed drop otherwise
    // cuts no voice).
    bool releaseStopsSounds = false;
    // A release: input off until the next frame and the pointer hint hidden
    // until it comes back.
    bool releaseTouchOff = false;
    // A release hides the pointer hint until it comes back, input staying on.
    bool releaseHidesHint = false;
    float hintDelay = 0.6f;
    float inputDelay = 0.7f;
    // After the last spoonful: when the hand-over comes (from the tip).
    float lastHandOverDelay = 0.6f;
    std::function<void()> handOver;
    // Run with the spoonful's index when the spoon reaches its drop point
    // (a layer of the step's own that comes in its own way).
    std::function<void(int)> onArrival;
};

// The spoon that comes under the finger at the grab with a click and tilts
// on its way to the drop point (0.5 s): a big scoop (0.2), no sound, the
// return (after a tip or a release) stops every sound, puts it at z-order 5
// and waits 0.2 s.
SpoonTransferDef tiltOnApproachSpoonDef();

class SpoonTransfer : public StepMechanic {
public:
    SpoonTransfer(CookingStep& step, SpoonTransferDef def);
    const SpoonTransferDef& def() const { return def_; }

    void touchBegan() override;  // spoon grab (and load)
    void touchMoved() override;  // spoon move and drop
    void touchEnded() override;  // spoon release

    int spoonfulsDropped() const;

private:
    void drop();
    void tipped(int spoonful);
    // Back to where the grab took it (rotation 0 at once), every sound
    // effect stopped first when asked.
    void returnSpoon(bool stopSounds);

    SpoonTransferDef def_;
};
