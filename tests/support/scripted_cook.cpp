/*
 * Plays gestures by injecting touches into the engine's event dispatcher and ticking the director
 * by hand. A gesture passes through waitUntilReady(), then the play function for its kind, which
 * picks a press point and sends down, moves and an end, each followed by one frame. Time is
 * counted in frames_, which limits every wait, so the outcome does not hang on the wall clock.
 * Failures travel back as false, with the first message kept in failure_. When Back presses are
 * on, waits and finished gestures also open, check and close the exit alert.
 */
#include "support/scripted_cook.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "common/base_screen.h"
#include "common/design_space.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "popups/ring_alert_extra.h"

namespace cook {

namespace {

// down, move, up and cancel all send this one id, so the cook has a single finger.
constexpr int kTouchId = 0;
// A person's finger covers about this much of the screen between two frames.
constexpr float kDragStep = 25;
// Short drags still get this many moves, so the step sees a drag and not a jump.
constexpr int kMinDragMoves = 8;
constexpr int kSwipeMoves = 4;

bw::Director* director() { return bw::Director::getInstance(); }

bw::Vec2 centreOf(const bw::Rect& r) { return {r.getMidX(), r.getMidY()}; }

bw::Rect screenRect() {
    const bw::Vec2 origin = director()->getVisibleOrigin();
    const bw::Size size = director()->getVisibleSize();
    return {origin, size};
}

// Any action on the node or on a parent below the step layer.
bool movingOnStage(const bw::Node* node, const bw::Node* step) {
    // The walk stops before the step itself, so an action on the step layer does not count as
    // motion of the target.
    for (const bw::Node* n = node; n && n != step; n = n->getParent()) {
        if (n->getNumberOfRunningActions() > 0) return true;
    }
    return false;
}

// Judged by the centre of the box alone: a node that sticks out of the screen still passes if its
// middle is inside.
bool onScreen(const bw::Node* node) {
    const bw::Rect box = worldBox(node);
    return screenRect().containsPoint({box.getMidX(), box.getMidY()});
}

// Being shown and having its centre on screen are needed at every level; the switch adds what the
// level asks beyond that. A null node is never ready, so a finder may return nullptr until its
// thing exists.
bool isReady(const bw::Node* node, const bw::Node* step, Readiness readiness) {
    if (!node || !shownOnStage(node) || !onScreen(node)) return false;
    switch (readiness) {
        case Readiness::kStill: return node->getOpacity() == 255 && !movingOnStage(node, step);
        case Readiness::kFree: return node->getOpacity() == 255;
        case Readiness::kShown: return true;
        case Readiness::kEnabled: {
            auto* item = dynamic_cast<const bw::MenuItem*>(node);
            // A node that is not a menu item fails here however long the cook waits.
            return item && item->isEnabled();
        }
    }
    return false;
}

const char* readinessName(Readiness r) {
    switch (r) {
        case Readiness::kStill: return "still and free";
        case Readiness::kFree: return "free";
        case Readiness::kShown: return "shown";
        case Readiness::kEnabled: return "shown and enabled";
    }
    return "";
}

}  // namespace

void launchScreen(float width, float height) {
    // The size must be set first, since useScreenScales() reads it back from the director.
    director()->setVisibleSize(bw::Size(width, height));
    useScreenScales();
    isAdActive = true;
}

void useScreenScales() {
    const DesignScales scales = designScalesFor(director()->getVisibleSize());
    GolbalscaleX = scales.x;
    GolbalscaleY = scales.y;
    GolbalScal = scales.min;
}

bw::Rect worldBox(const bw::Node* node) {
    if (!node) return {};
    const bw::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(bw::Rect(0, 0, size.width, size.height));
}

bool shownOnStage(const bw::Node* node) {
    for (const bw::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    // A null node skips the loop and counts as not shown.
    return node != nullptr;
}

// The builders fill in what their kind needs and leave the defaults: readiness kStill, no cue, the
// finger lifted at the end and no cancelling. when(), ready() and the like change these
// afterwards.
Gesture dragTo(std::string label, NodeFinder what, AreaFinder where) {
    Gesture g;
    g.kind = Gesture::Kind::kDrag;
    g.label = std::move(label);
    g.target = std::move(what);
    g.area = std::move(where);
    return g;
}

Gesture swipe(std::string label, NodeFinder what, const bw::Vec2& travel) {
    Gesture g;
    g.kind = Gesture::Kind::kSwipe;
    g.label = std::move(label);
    g.target = std::move(what);
    g.travel = travel;
    return g;
}

Gesture rub(std::string label, NodeFinder tool, AreaFinder where, int strokes) {
    Gesture g;
    g.kind = Gesture::Kind::kRub;
    g.label = std::move(label);
    g.target = std::move(tool);
    g.area = std::move(where);
    g.strokes = strokes;
    return g;
}

Gesture tap(std::string label, NodeFinder what) {
    Gesture g;
    g.kind = Gesture::Kind::kTap;
    g.label = std::move(label);
    g.target = std::move(what);
    return g;
}

ScriptedCook::ScriptedCook(double patienceSeconds) : patience_(patienceSeconds) {}

bool ScriptedCook::fail(const std::string& message) {
    // The first message wins, because later failures tend to follow from it. Returning false lets
    // callers write "return fail(...)".
    if (failure_.empty()) failure_ = (current_.empty() ? "" : "[" + current_ + "] ") + message;
    return false;
}

BaseScreen* ScriptedCook::step() const {
    // During a transition there is no step to play, so callers must be ready for nullptr even in
    // the middle of a recipe.
    if (director()->isInTransition()) return nullptr;
    bw::Scene* scene = director()->getRunningScene();
    if (!scene) return nullptr;
    for (bw::Node* child : scene->getChildren()) {
        if (auto* screen = dynamic_cast<BaseScreen*>(child)) return screen;
    }
    return nullptr;
}

bool ScriptedCook::acceptsInput() const {
    BaseScreen* s = step();
    if (!s || !s->touchListener || !s->touchListener->isEnabled()) return false;
    // Some scenes switch the whole dispatcher instead of their listener.
    if (!director()->getEventDispatcher()->isEnabled()) return false;
    // A running action on the background sprite also counts as input off, even with the listener
    // enabled.
    return !(s->bgSprite && s->bgSprite->getNumberOfRunningActions() > 0);
}

// Ticks go through here so that frames_ stays equal to the simulated time; ticking the director
// directly would upset the limits of waits and simulatedSeconds().
void ScriptedCook::tickFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        director()->tick(kFrame);
        ++frames_;
    }
}

// Rounded to whole frames: 0.5 s is 30 frames, and anything under half a frame is none.
void ScriptedCook::tick(float seconds) { tickFrames(int(std::lround(seconds / kFrame))); }

bool ScriptedCook::waitUntil(const std::function<bool()>& done, const std::string& what) {
    // The limit is an absolute frame number, so frames spent on Back presses inside the wait use
    // up patience too. The default 30 s gives 1800 frames.
    const long limit = frames_ + long(std::lround(patience_ / kFrame));
    // The condition is tested before the first tick and again before the limit, so a wait that is
    // already met costs no time and one met on the last frame succeeds.
    while (!done()) {
        if (frames_ >= limit) return fail("waited " + std::to_string(int(patience_)) + " s for " + what);
        tickFrames(1);
        if (backPresses_ && ++framesSincePress_ >= presses_.everyFrames) {
            framesSincePress_ = 0;
            if (!pressBackAndCloseAlert()) return false;
        }
    }
    return true;
}

bool ScriptedCook::waitForInput() {
    return waitUntil([this] { return acceptsInput(); }, "the step to take input");
}

// The step, the target and the cue are looked up again on every frame, since the scene may change
// during the wait. On failure the state seen at that moment is added to the message.
bool ScriptedCook::waitUntilReady(const Gesture& g) {
    const std::string what = "'" + g.label + "' to be " + readinessName(g.readiness) + (g.cue ? " and cued" : "");
    const bool ready = waitUntil(
        [&] {
            // This must come first: acceptsInput() is true only with a step on stage, which makes
            // the dereference on the next line valid.
            if (!acceptsInput()) return false;
            BaseScreen& s = *step();
            bw::Node* target = g.target ? g.target(s) : nullptr;
            if (!isReady(target, &s, g.readiness)) return false;
            return !g.cue || g.cue(s);
        },
        what);
    if (!ready) failure_ += " (" + describeState(g) + ")";
    return ready;
}

std::string ScriptedCook::describeState(const Gesture& g) const {
    BaseScreen* s = step();
    if (!s) return "no step on stage";
    std::string state = acceptsInput() ? "input on" : "input off";
    bw::Node* target = g.target ? g.target(*s) : nullptr;
    if (!target) return state + ", nothing to touch";
    state += shownOnStage(target) ? ", shown" : ", hidden";
    state += onScreen(target) ? ", on screen" : ", off screen";
    state += ", opacity " + std::to_string(int(target->getOpacity()));
    state += movingOnStage(target, s) ? ", moving" : ", at rest";
    const bw::Vec2 p = target->getPosition();
    state += ", at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")";
    if (g.cue) state += g.cue(*s) ? ", cued" : ", not cued";
    return state;
}

// Touches are injected in UI coordinates while the cook thinks in world coordinates, hence the
// conversion here and in the three methods below. The frame ticked afterwards lets the step react
// before the next event.
void ScriptedCook::down(const bw::Vec2& at) {
    director()->getEventDispatcher()->injectTouchBegan(kTouchId, director()->convertToUI(at));
    tickFrames(1);
}

void ScriptedCook::move(const bw::Vec2& to) {
    director()->getEventDispatcher()->injectTouchMoved(kTouchId, director()->convertToUI(to));
    tickFrames(1);
}

void ScriptedCook::up(const bw::Vec2& at) {
    director()->getEventDispatcher()->injectTouchEnded(kTouchId, director()->convertToUI(at));
    tickFrames(1);
}

void ScriptedCook::cancel(const bw::Vec2& at) {
    director()->getEventDispatcher()->injectTouchCancelled(kTouchId, director()->convertToUI(at));
    tickFrames(1);
}

bool ScriptedCook::moveOrCancel(const Gesture& g, int index, const bw::Vec2& last, const bw::Vec2& to) {
    // With cancelAfterMoves 3, moves 1 to 3 are sent and the fourth becomes a cancel at the
    // finger's last point. With 0 the first move is already replaced.
    if (g.cancelAfterMoves >= 0 && index > g.cancelAfterMoves) {
        cancel(last);
        return false;
    }
    move(to);
    return true;
}

void ScriptedCook::finish(const Gesture& g, const bw::Vec2& at) {
    // Reached with a cancel still pending when the gesture had no more moves than
    // cancelAfterMoves, as with a tap. With neither cancel nor lift the finger stays down, and the
    // caller has to end the touch.
    if (g.cancelAfterMoves >= 0) cancel(at);
    else if (g.lift) up(at);
}

bool ScriptedCook::pressPoint(BaseScreen& s, const Gesture& g, bw::Vec2& at) const {
    bw::Node* target = g.target ? g.target(s) : nullptr;
    if (!target) return false;
    // Clipping to the screen comes first, so for a node half off screen the centre tried is that
    // of its visible part. A box with nothing visible gives no point.
    const bw::Rect box = worldBox(target).intersection(screenRect());
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    std::vector<bw::Rect> avoid;
    for (const auto& other : g.avoid) {
        bw::Node* node = other ? other(s) : nullptr;
        // Hidden nodes cover nothing, and the target must not rule out its own box.
        if (node && node != target && shownOnStage(node)) avoid.push_back(worldBox(node));
    }
    // A grid over the box, tried from the centre outwards.
    constexpr int kCells = 12;
    std::vector<bw::Vec2> points;
    for (int i = 0; i <= kCells; ++i) {
        for (int j = 0; j <= kCells; ++j) {
            // The 13 by 13 points run from 5% to 95% of the box, which keeps the finger off its
            // edges. Index 6 is the exact middle, so an uncovered target is pressed at its centre.
            points.emplace_back(box.getMinX() + box.size.width * (0.05f + 0.9f * float(i) / kCells),
                                box.getMinY() + box.size.height * (0.05f + 0.9f * float(j) / kCells));
        }
    }
    const bw::Vec2 centre = centreOf(box);
    // A stable sort keeps points at equal distance in grid order, so the same layout gives the
    // same press point on every run.
    std::stable_sort(points.begin(), points.end(),
                     [&](const bw::Vec2& a, const bw::Vec2& b) { return a.distance(centre) < b.distance(centre); });
    for (const bw::Vec2& p : points) {
        const bool covered = std::any_of(avoid.begin(), avoid.end(), [&](const bw::Rect& r) { return r.containsPoint(p); });
        if (!covered) {
            at = p;
            return true;
        }
    }
    return false;
}

bool ScriptedCook::play(const std::vector<Gesture>& gestures) {
    for (const Gesture& g : gestures) {
        if (!play(g)) return false;
    }
    return true;
}

bool ScriptedCook::play(const Gesture& g) {
    if (!waitUntilReady(g)) return false;
    // A successful wait guarantees a step here, with no tick in between.
    BaseScreen& s = *step();
    bool played = false;
    switch (g.kind) {
        case Gesture::Kind::kDrag: played = playDrag(s, g); break;
        case Gesture::Kind::kSwipe: played = playSwipe(s, g); break;
        case Gesture::Kind::kRub: played = playRub(s, g); break;
        case Gesture::Kind::kTap: played = playTap(s, g); break;
    }
    if (!played) return false;
    // No Back press follows a gesture that leaves its finger down, as the closing tap on the alert
    // would use the same touch id.
    return !backPresses_ || !g.lift || pressBackAndCloseAlert();
}

void ScriptedCook::pressBackAtEveryMoment(const BackPresses& presses) {
    presses_ = presses;
    backPresses_ = true;
    framesSincePress_ = 0;
}

std::vector<RingAlertExtra*> ScriptedCook::alertsOn(const BaseScreen& s) {
    std::vector<RingAlertExtra*> alerts;
    for (bw::Node* child : s.getChildren()) {
        if (auto* alert = dynamic_cast<RingAlertExtra*>(child)) alerts.push_back(alert);
    }
    return alerts;
}

// No alert at all passes. It fails on a second alert, or on one alert with the step's touches or
// menu still on.
bool ScriptedCook::alertHoldsInput(const BaseScreen& s) {
    const std::size_t alerts = alertsOn(s).size();
    if (alerts > 1) return fail(std::to_string(alerts) + " exit alerts open at once");
    const bool touches = s.touchListener && s.touchListener->isEnabled();
    const bool menu = s.menu && s.menu->isEnabled();
    if (alerts == 1 && (touches || menu))
        return fail(std::string("the step's ") + (touches ? "touches" : "menu") + " on under the exit alert");
    return true;
}

// Returns true also when there was nothing to check: no step, a press that opened no alert, or a
// step that left the stage. Every tick may remove the step, so s and alert may be used again only
// after comparing step() with s.
bool ScriptedCook::pressBackAndCloseAlert() {
    BaseScreen* s = step();
    if (!s) return true;
    director()->getEventDispatcher()->injectKeyReleased(bw::KeyCode::kBack);
    tickFrames(1);
    if (step() != s) return true;
    const std::vector<RingAlertExtra*> opened = alertsOn(*s);
    if (opened.empty()) return true;  // refused: the step's input is off
    if (!alertHoldsInput(*s)) return false;
    ++alertsOpened_;
    RingAlertExtra* alert = opened.front();
    // The default 2 s is 120 frames, and the second press comes at frame 60. If that press opened
    // another alert, the check in the same round would fail.
    const int hold = int(std::lround(presses_.holdSeconds / kFrame));
    // The step may be routed away meanwhile (a timed route); then it and its
    // alert are gone and there is nothing more to check.
    const auto left = [&] { return step() != s; };
    for (int i = 0; i < hold; ++i) {
        if (i == hold / 2) director()->getEventDispatcher()->injectKeyReleased(bw::KeyCode::kBack);
        tickFrames(1);
        if (left()) return true;
        if (!alertHoldsInput(*s)) return false;
    }
    if (!alert->getCloseButton()) return fail("the exit alert has no close button");
    const bw::Rect close = worldBox(alert->getCloseButton());
    // The close button is pressed directly, not through play(), which waits for the step's input
    // and that is off under the alert.
    down(centreOf(close));
    if (left()) return true;
    up(centreOf(close));
    if (left()) return true;
    // The alert gets one simulated second, 60 frames, to go, and must keep the step's input off
    // until it has.
    const int closeFrames = int(std::lround(1 / kFrame));
    for (int i = 0; i < closeFrames && !alertsOn(*s).empty(); ++i) {
        if (!alertHoldsInput(*s)) return false;
        tickFrames(1);
        if (left()) return true;
    }
    if (!alertsOn(*s).empty()) return fail("the exit alert stayed open after its close button");
    // The step's poll gives the input back in the frame after the close.
    tickFrames(1);
    if (left()) return true;
    if (!s->touchListener || !s->touchListener->isEnabled()) return fail("no input after the exit alert closed");
    // The frames spent on the alert do not count towards the next press, so a wait goes on for a
    // full everyFrames first.
    framesSincePress_ = 0;
    return true;
}

bool ScriptedCook::playDrag(BaseScreen& s, const Gesture& g) {
    bw::Vec2 from;
    if (!pressPoint(s, g, from)) return fail("'" + g.label + "' has no point on screen to take it by");
    if (!g.area) return fail("'" + g.label + "' has nowhere to go");
    // The destination is fixed before the finger goes down, so the drag does not follow an area
    // that changes once the thing is held.
    const bw::Vec2 to = centreOf(g.area(s));
    down(from);
    // A drag of 300 units takes 12 moves of 25; one of 100 would take 4 and is raised to 8.
    const int moves = std::max(kMinDragMoves, int(std::ceil(from.distance(to) / kDragStep)));
    bw::Vec2 last = from;
    for (int i = 1; i <= moves; ++i) {
        // Each point is worked out from the start and not from the last one, so rounding does not
        // add up.
        const bw::Vec2 next = from + (to - from) * (float(i) / float(moves));
        // A cancelled gesture counts as played: the cancel was asked for, so it is no failure.
        if (!moveOrCancel(g, i, last, next)) return true;
        last = next;
    }
    finish(g, to);
    return true;
}

bool ScriptedCook::playSwipe(BaseScreen& s, const Gesture& g) {
    bw::Vec2 from;
    if (!pressPoint(s, g, from)) return fail("'" + g.label + "' has no point on screen to press");
    down(from);
    bw::Vec2 last = from;
    for (int i = 1; i <= kSwipeMoves; ++i) {
        // The travel is cut into four equal parts: (0, 200) gives offsets of 50, 100, 150 and 200.
        const bw::Vec2 next = from + g.travel * (float(i) / float(kSwipeMoves));
        if (!moveOrCancel(g, i, last, next)) return true;
        last = next;
    }
    finish(g, last);
    return true;
}

bool ScriptedCook::playRub(BaseScreen& s, const Gesture& g) {
    bw::Vec2 from;
    if (!pressPoint(s, g, from)) return fail("'" + g.label + "' has no point on screen to take it by");
    if (!g.area) return fail("'" + g.label + "' has nowhere to rub");
    const bw::Rect area = g.area(s);
    // Back and forth across the middle of the area, a little up and down.
    const bw::Vec2 strokeEnds[] = {
        {area.getMinX() + area.size.width * 0.3f, area.getMinY() + area.size.height * 0.45f},
        {area.getMinX() + area.size.width * 0.7f, area.getMinY() + area.size.height * 0.55f},
    };
    down(from);
    bw::Vec2 last = from;
    for (int i = 0; i < g.strokes; ++i) {
        // The step has taken the tool away: its input is off.
        if (!acceptsInput()) break;
        // The loop counts from 0 but moveOrCancel() counts moves from 1.
        if (!moveOrCancel(g, i + 1, last, strokeEnds[i % 2])) return true;
        last = strokeEnds[i % 2];
    }
    finish(g, last);
    return true;
}

bool ScriptedCook::playTap(BaseScreen& s, const Gesture& g) {
    bw::Vec2 at;
    if (!pressPoint(s, g, at)) return fail("'" + g.label + "' has no point on screen to tap");
    down(at);
    finish(g, at);
    return true;
}

// Readiness kEnabled asks for a visible, enabled menu item and leaves out opacity and motion, so
// an animated button can be tapped.
static Gesture nextButtonTap() {
    return tap("Next", [](BaseScreen& s) -> bw::Node* { return s.nextButton; }).ready(Readiness::kEnabled);
}

bool ScriptedCook::waitForNext() { return waitUntilReady(nextButtonTap()); }

bool ScriptedCook::tapNextAndFollow(const std::function<bool()>& routed) {
    const Gesture next = nextButtonTap();
    if (!waitUntilReady(next)) return false;
    // Taken before the tap, because the new scene is recognised by differing from this one.
    bw::Scene* oldScene = director()->getRunningScene();
    // playTap() is called directly, so no Back press comes between the tap and the route; the wait
    // below still makes them when they are on.
    if (!playTap(*step(), next)) return false;
    return waitUntil(
        [&] {
            // Asked first, so a route that the test only watches ends the wait even though the
            // scene stays the same.
            if (routed && routed()) return true;
            return !director()->isInTransition() && director()->getRunningScene() != oldScene;
        },
        "the scene after Next");
}

bool ScriptedCook::cookStep(const StepPlay& stepPlay, const std::function<bool()>& routed) {
    return cookOne(stepPlay, nullptr, routed);
}

bool ScriptedCook::cookOne(const StepPlay& stepPlay, const std::function<void(BaseScreen&)>& beforeNext,
                           const std::function<bool()>& routed) {
    // fail() puts this name in front of its messages, so it is set before the first wait.
    current_ = stepPlay.name;
    if (!waitForInput()) return false;
    if (!play(stepPlay.gestures)) return false;
    if (beforeNext) {
        // The callback needs a step on stage with Next up, hence this extra wait.
        // tapNextAndFollow() waits again, as the callback may have ticked or changed something.
        if (!waitForNext()) return false;
        beforeNext(*step());
    }
    return tapNextAndFollow(routed);
}

bool ScriptedCook::cook(const RecipePlay& recipe, const std::function<void(std::size_t, BaseScreen&)>& afterStep,
                        const std::function<bool()>& lastRouted) {
    for (std::size_t i = 0; i < recipe.size(); ++i) {
        std::function<void(BaseScreen&)> check;
        if (afterStep) check = [&afterStep, i](BaseScreen& s) { afterStep(i, s); };
        // Just the last step gets lastRouted; the earlier ones must reach a new scene for the next
        // step to be played.
        if (!cookOne(recipe[i], check, i + 1 == recipe.size() ? lastRouted : nullptr)) return false;
    }
    return true;
}

}  // namespace cook
