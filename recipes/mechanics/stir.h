#pragma once
// Stir by rubbing: a held tool rubbed over a counting area. Every move event
// in which the tool's bounding box meets the area is one stroke
// (`stirCount` + 1); the strokes advance the pan's look, by thresholds with
// actions (threshold stir) or by a little more cross-fade with each stroke
// (cross-fade stir). The dough roll is a third form: a rolling pin that
// follows the finger freely and ends after a fixed number of strokes.
//
// A stir is an item's `use` in its ItemDef: the grab starts the loop
// (DelaySound(4), id in stirSoundId), every move event runs a stroke, a
// release stops the loop and leaves the tool where it is (the rolling pin
// jumps back to where it was taken). The defaults are
// the baked egg's first stir (minus its thresholds, which a step gives).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "recipes/mechanics/design_point.h"
#include "recipes/mechanics/queue_times.h"

namespace bw {
class Node;
class Sprite;
}  // namespace bw

// One threshold of a threshold stir: at exactly `count` strokes its
// actions run; the last threshold of the list also ends the stir.
struct StirThreshold {
    int count = 0;
    std::function<void()> actions;
};

struct StirDef {
    enum class Kind { kThreshold, kCrossFade, kDoughRoll };
    // How the tool follows the finger.
    enum class Follow {
        kConfined,  // only while the finger is strictly inside `box`
        kClamped,   // always, then set back inside `box` by the margins
        kFree,      // always (the rolling pin)
    };

    Kind kind = Kind::kThreshold;
    std::string restImage = "Level_1cf_spatula_1.png";
    std::string stirringImage = "Level_1spatula11.png";  // none when empty
    std::string loopSound = "stir_1.mp3";

    Follow follow = Follow::kConfined;
    DesignRect box = {atT(220, 380), atT(450, 600)};
    // Clamped tools: a coordinate beyond a side is set to that side plus
    // (low sides) or minus (high sides) its margin, in node units.
    float marginLeft = 10, marginRight = 20, marginBottom = 10, marginTop = 10;
    // The tool stands at touchPoint minus this offset (unscaled).
    bw::Vec2 fingerOffset;

    DesignRect countingArea = rectS(402.968781f, 411.165955f, 150, 150);

    // Layers turned by `turnDegrees` on every move event, or on strokes only.
    std::vector<bw::Sprite*> turningLayers;
    bool turnOnStrokesOnly = false;
    float turnDegrees = 9;
    // Run after every stroke with the new count, before the progress rule.
    std::function<void(int)> onStroke;

    // Threshold stir.
    std::vector<StirThreshold> thresholds;

    // Cross-fade stir: per stroke c, each fading layer above `fadeFloor`
    // loses fadePerStroke * c and the result layer gains as much (truncated
    // toward zero); at `fadeEnd` or more the result is 255, the fading
    // layers 0, and the stir ends.
    bw::Sprite* resultLayer = nullptr;
    std::vector<bw::Sprite*> fadingLayers;
    // Fading layers set to 0 at the end (empty: all of fadingLayers).
    std::vector<bw::Sprite*> clearedAtEnd;
    int fadeFloor = 0;
    double fadePerStroke = 0.02;
    int fadeEnd = 250;

    // Dough roll: `rollStrokes` strokes end it; the first stroke while
    // `rollHint` is visible starts the loop and hides the hand; `wobbling`
    // gets the jelly wobble on strokes while it runs no action.
    int rollStrokes = 100;
    bw::Sprite* rollHint = nullptr;
    bw::Node* wobbling = nullptr;
    // The tool that slides in (side 2) when the roll ends.
    bw::Sprite* nextTool = nullptr;
    int nextToolSide = 2;

    // End (threshold and cross-fade): input off for `endTouchOff` s, the
    // loop stopped, praise; after `exitDelay` the tool slides out to
    // `exitSide` (and stirCount goes back to 0 when `resetCount`); after a
    // further `continuationDelay` the continuation.
    int endTouchOff = 3;
    // The loop stops at the end (true), or is left to the continuation.
    bool loopStopsAtEnd = true;
    PraiseAt praise = PraiseAt::kPan;
    bw::Node* praiseNode = nullptr;  // instead of the pan or stove
    float exitDelay = 1;
    int exitSide = 4;
    bool resetCount = true;
    float continuationDelay = 1;
    // Empty: the next item slides in at once, its voice and pointer 2 s
    // later, input 0.1 s after that.
    std::function<void()> continuation;
};

inline StirDef defaultStirDef() { return StirDef(); }
