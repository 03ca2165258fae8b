#pragma once
// Knife cut: the player drags the knife onto the cut zone; in the move event
// in which the knife's bounding box meets it, input goes off, the knife
// sets itself above the cut (0.3 s), pauses (0.2 s), sounds the cut and
// chops straight down (0.5 s); 1.1 s after the hit the item shows the cut
// (a new image or a piece shifted sideways) and the knife jumps back to
// where it was picked up. The knife's tag counts the cuts (10 before the
// first, + 10 at each); each row of the cut table is keyed by the tag it is
// cut at. Opacity 255: the knife may be picked up; 254: locked.
//
// A step fills a KnifeCutDef (defaults: the honey chilli egg's three cuts
// of a boiled egg, minus the rows, which the step gives) and adds it with
// `addKnifeCut(def)`, which builds `knifeSprite` at its rest position and
// parks it to the right; `bringIn()` slides it in. Each row's `done` is the
// step's own continuation of that cut (input back, the next phase).
//
//     KnifeCutDef knife = defaultKnifeCutDef();   // a dough cut with a guide
//     knife.rest = atS(700, 547);
//     knife.zOrder = 10;
//     knife.guide = cutLine;                       // the step's hidden guide sprite
//     knife.grabNeedsOpacity = false;
//     knife.snapAtGrab = false;
//     knife.sound = KnifeCutDef::Sound::kInCutDone;
//     knife.keepHoldAtHit = false;
//     knife.advanceTagAtHit = false;               // the step sets tag 20 itself
//     KnifeCutRow first;
//     first.guidePosition = atS(297, 485);
//     first.above = atS(413, 384);
//     first.item = doughLeft;
//     first.shiftX = -20;
//     first.done = [this] { ... };
//     knife.cuts.push_back(first);                 // and the row of tag 20
//     addKnifeCut(knife);
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct KnifeCutRow {
    int tag = 10;  // the knife's tag when this cut is made
    // Fixed cut zone (a step with a cut guide places the guide instead).
    DesignRect zone = rectS(473, 187, 180, 150);
    DesignPoint guidePosition;
    // The pointer hint while the knife is held (none when empty).
    std::optional<DesignPoint> pointer;
    DesignPoint above;  // P; the chop ends at (P.x, chopEndY * scaleY)
    // The cut: the item takes the image, or moves sideways by shiftX
    // (node units, unscaled).
    bw::Sprite* item = nullptr;
    std::string image;
    float shiftX = 0;
    // The step's continuation, after the item's change and the return.
    std::function<void()> done;
};

struct KnifeCutDef {
    enum class Sound { kInChop, kInCutDone };

    std::string image = "screen1_knife.png";
    bw::Vec2 anchor = {0.8f, 0.15f};
    DesignPoint rest = atS(707, 521);
    int zOrder = 0;
    int firstTag = 10;
    // The step's subStep in which the knife takes touches (any by default).
    int phase = StepMechanic::kAnySubStep;
    std::vector<KnifeCutRow> cuts;

    // Instead of the rows' zones: a guide sprite of the step, shown and
    // placed at the row's guidePosition at the grab, hidden at the hit;
    // its bounding box is the zone. No pointer is shown with a guide.
    bw::Sprite* guide = nullptr;

    // Grab: the bounding box, and the opacity 255 unless this is false.
    // The knife is taken only at rest (it runs no action).
    bool grabNeedsOpacity = true;
    // The knife jumps under the finger at the grab (else at the first move).
    bool snapAtGrab = true;
    Sound sound = Sound::kInChop;
    std::string cutSound = "knife_cut.mp3";
    // Opacity 254 at every hit (else the step locks it after its last cut).
    bool lockAtEveryHit = false;
    // The hold (isDragging) stays set through the cut, so the finger that
    // cut goes on carrying the knife once input is back, and when its
    // release came while input was off, the next touch that moves does.
    bool keepHoldAtHit = true;
    // Tag + 10 at the hit (else the step sets it in its own later step).
    bool advanceTagAtHit = true;

    float toAboveSeconds = 0.3f;
    float pauseSeconds = 0.2f;
    float chopSeconds = 0.5f;
    float chopEndY = -80;
    float doneDelay = 1.1f;
    float jumpSeconds = 0.5f;
    float jumpHeight = 150;
    float restAfterJump = 0.2f;

    // Step hooks: after the grab; after every return (release or cut); at
    // a release, after the return has started.
    std::function<void()> onGrab;
    std::function<void()> afterReturn;
    std::function<void()> onRelease;
};
inline KnifeCutDef defaultKnifeCutDef() { return KnifeCutDef(); }

class KnifeCut : public StepMechanic {
public:
    KnifeCut(CookingStep& step, KnifeCutDef def);
    const KnifeCutDef& def() const { return def_; }

    // Builds knifeSprite at its rest position and parks it to the right.
    void build();
    // Slides the knife in from the right.
    void bringIn();

    void touchBegan() override;  // grab
    void touchMoved() override;  // follow and hit test
    void touchEnded() override;  // release

    // The knife's jump back to where it was picked up (rotation 0 first).
    void returnKnife();
    // The row of the knife's current tag, or nullptr.
    const KnifeCutRow* currentRow() const;
    // The zone the knife must meet now (the guide's box with a guide).
    bool currentZone(bw::Rect& zone) const;
    // The finger holds the knife.
    bool holdsKnife() const { return holding_ && step.isDragging; }
    int cutsMade() const { return cutsMade_; }

private:
    void hit(const KnifeCutRow& row);
    void cutDone(const KnifeCutRow& row);

    KnifeCutDef def_;
    bool holding_ = false;
    // The hold went on through a cut (the knife's return gives way to it).
    bool heldThroughCut_ = false;
    int cutsMade_ = 0;
};
