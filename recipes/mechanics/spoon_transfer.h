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
    DesignPoint spoonHint = atS(624.604004f, 683.717407f);
    bw::Vec2 contentHome = {41.060791f, 28.573914f};  // local, unscaled
    bw::Vec2 contentSlideTo = {-20, -40};            // local, unscaled
    float loadScale = 0.018f;
    float loadSink = 2;
    float toDropSeconds = 0.5f;
    float tilt = -20;
    float tiltSeconds = 0.3f;
    std::string sound = "whoo_came.mp3";
    float jumpSeconds = 0.5f;
    float jumpHeight = 150;
    float hintDelay = 0.6f;
    float inputDelay = 0.7f;
    // After the last spoonful: when the hand-over comes (from the tip).
    float lastHandOverDelay = 0.6f;
    std::function<void()> handOver;
};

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

    SpoonTransferDef def_;
};
