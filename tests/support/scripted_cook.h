#pragma once
// The scripted cook: plays recipe steps the way a person would, by injected
// touches and fixed 1/60 s ticks. It waits until the step on stage accepts
// input and the thing to touch is ready (at rest, free, pointed at), then
// drags, swipes, rubs or taps it, and goes on to the next gesture. It knows
// the gestures, not the recipes: a recipe gives it the list of its steps'
// gestures (see cook_targets.h for the finders they are made of), and the
// cook ends each step on its Next button.
//
// All waiting is in simulated time; a wait that runs out of patience makes
// the play fail with a message naming what never came. The cook does not
// use gtest, so benchmarks can cook too.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

class BaseScreen;
class RingAlertExtra;

namespace bw {
class Node;
class Scene;
}  // namespace bw

namespace cook {

// What a gesture touches, looked up in the step on stage each time it is
// needed (nullptr: not there).
using NodeFinder = std::function<bw::Node*(BaseScreen&)>;
// A rectangle in world coordinates: where to take a held thing, where to rub.
using AreaFinder = std::function<bw::Rect(BaseScreen&)>;
using Condition = std::function<bool(BaseScreen&)>;

// When a target may be touched, besides the step accepting input and the
// target's centre being on screen.
enum class Readiness {
    kStill,    // shown, opacity 255, and neither it nor a parent below the step runs an action
    kFree,     // shown, opacity 255 (it may run endless actions of its own)
    kShown,    // shown
    kEnabled,  // shown, and a menu item: enabled
};

struct Gesture {
    enum class Kind { kDrag, kSwipe, kRub, kTap };
    Kind kind = Kind::kTap;
    std::string label;              // names the gesture in failure messages
    NodeFinder target;              // what the finger goes down on
    Readiness readiness = Readiness::kStill;
    Condition cue;                  // a further sign to wait for (a hint shown), or none
    AreaFinder area;                // drag: where the held thing goes; rub: where the finger rubs
    bw::Vec2 travel;                // swipe: the finger's travel, in world units
    int strokes = 0;                // rub: move events inside the area
    std::vector<NodeFinder> avoid;  // tap and press: boxes the finger keeps out of
    bool lift = true;               // false: the finger stays down at the end (misplays)
    // At or above 0: the system cancels the touch after this many moves (or
    // rub strokes), in place of the rest of the gesture and the lift.
    int cancelAfterMoves = -1;

    // Builders for the optional parts.
    Gesture& when(Condition c) {
        cue = std::move(c);
        return *this;
    }
    Gesture& ready(Readiness r) {
        readiness = r;
        return *this;
    }
    Gesture& avoiding(NodeFinder other) {
        avoid.push_back(std::move(other));
        return *this;
    }
    Gesture& cancelledAfter(int moves) {
        cancelAfterMoves = moves;
        return *this;
    }
};

// Down on the target, moved in a straight line to the area's centre in
// steps of one frame, lifted there.
Gesture dragTo(std::string label, NodeFinder what, AreaFinder where);
// Down on the target, moved by `travel` in a few frames, lifted.
Gesture swipe(std::string label, NodeFinder what, const bw::Vec2& travel);
// Down on the tool, then `strokes` moves back and forth across the area, or
// until the step takes its input away (the stir has ended); lifted.
Gesture rub(std::string label, NodeFinder tool, AreaFinder where, int strokes);
// Down and up on the target, one frame apart.
Gesture tap(std::string label, NodeFinder what);

struct StepPlay {
    std::string name;               // the step, for messages
    std::vector<Gesture> gestures;  // everything before its Next button
};
using RecipePlay = std::vector<StepPlay>;

// Back presses at many moments of a play: after every gesture, and every
// `everyFrames` frames of a wait. A press that opens the exit alert keeps it
// up `holdSeconds` (long enough for the step's delayed input to come due),
// presses Back again halfway, then taps its close button and waits until it
// has gone. While it is up, every frame must show one alert and the step's
// touches and menu off; once it has gone, the step's input is back.
struct BackPresses {
    int everyFrames = 20;
    float holdSeconds = 2;
};

class ScriptedCook {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `patienceSeconds`: simulated time a single wait may take.
    explicit ScriptedCook(double patienceSeconds = 30);

    // Plays each gesture in turn on the step on stage.
    bool play(const std::vector<Gesture>& gestures);
    bool play(const Gesture& gesture);
    // The step's gestures, then its Next button, then the wait until the
    // next scene is on stage, or until `routed` holds when the step's route
    // is one the tests watch instead of following.
    bool cookStep(const StepPlay& step, const std::function<bool()>& routed = nullptr);
    // Each step in turn; `afterStep` sees each step once its Next button is
    // up, before the tap (for checks on the way); `lastRouted` as `routed`
    // above, for the last step.
    bool cook(const RecipePlay& recipe, const std::function<void(std::size_t, BaseScreen&)>& afterStep = nullptr,
              const std::function<bool()>& lastRouted = nullptr);

    // The step layer of the running scene (nullptr in a fade or elsewhere).
    BaseScreen* step() const;
    // The step on stage takes touches: no fade, its listener and the event
    // dispatcher on, the touch guard not holding.
    bool acceptsInput() const;
    // Ticks until the condition holds; false (and a failure) when patience ends.
    bool waitUntil(const std::function<bool()>& done, const std::string& what);
    bool waitForInput();
    bool waitUntilReady(const Gesture& gesture);
    // The step's Next button is up and takes taps.
    bool waitForNext();
    void tick(float seconds);
    void tickFrames(int frames);

    // The finger, in world coordinates; each event is followed by one tick.
    void down(const bw::Vec2& at);
    void move(const bw::Vec2& to);
    void up(const bw::Vec2& at);
    // The system takes the touch away (a call, the notification shade).
    void cancel(const bw::Vec2& at);

    // Where the finger goes down on a target: the point of its box nearest
    // the centre that lies on screen and outside the `avoid` boxes.
    bool pressPoint(BaseScreen& step, const Gesture& gesture, bw::Vec2& at) const;

    // From now on, Back is pressed as `presses` says (see BackPresses);
    // stopPressingBack ends it.
    void pressBackAtEveryMoment(const BackPresses& presses = {});
    void stopPressingBack() { backPresses_ = false; }
    // Exit alerts the presses have opened (and closed).
    int alertsOpened() const { return alertsOpened_; }
    // The exit alerts (and social-media alerts) open on the step.
    static std::vector<RingAlertExtra*> alertsOn(const BaseScreen& step);

    // Simulated seconds this cook has ticked.
    double simulatedSeconds() const { return frames_ * double(kFrame); }
    const std::string& failure() const { return failure_; }

private:
    bool fail(const std::string& message);
    // What the cook sees of the gesture's target, for a failure.
    std::string describeState(const Gesture& g) const;
    bool playDrag(BaseScreen& step, const Gesture& g);
    bool playSwipe(BaseScreen& step, const Gesture& g);
    bool playRub(BaseScreen& step, const Gesture& g);
    bool playTap(BaseScreen& step, const Gesture& g);
    // One move of the gesture's `index` (from 1); false once the gesture is
    // cancelled instead, at the finger's last point.
    bool moveOrCancel(const Gesture& g, int index, const bw::Vec2& last, const bw::Vec2& to);
    // The end of the gesture at the point: lifted, cancelled or held.
    void finish(const Gesture& g, const bw::Vec2& at);
    bool tapNextAndFollow(const std::function<bool()>& routed);
    bool cookOne(const StepPlay& step, const std::function<void(BaseScreen&)>& beforeNext,
                 const std::function<bool()>& routed);
    // One Back press, and the alert it opens held, checked and closed.
    bool pressBackAndCloseAlert();
    // One alert at most, and none with the step's input on.
    bool alertHoldsInput(const BaseScreen& step);

    double patience_;
    long frames_ = 0;
    std::string failure_;
    std::string current_;  // the step being cooked, for messages
    bool backPresses_ = false;
    BackPresses presses_;
    int framesSincePress_ = 0;
    int alertsOpened_ = 0;
};

// A screen of the size, as the launch leaves it: the director's visible
// size, the scale globals and the banner switch on.
void launchScreen(float width, float height);
// The scale globals for the director's visible size, as the launch sets them.
void useScreenScales();

// The box of a node in world coordinates (its content rectangle through its
// node-to-world transform).
bw::Rect worldBox(const bw::Node* node);
// True when the node and every ancestor are visible.
bool shownOnStage(const bw::Node* node);

}  // namespace cook
