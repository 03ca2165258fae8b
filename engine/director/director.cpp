/*
 * Runs one engine frame per tick and moves scenes on and off stage. A replacement is parked in
 * `next` and presented late in a tick, after input, posted work and timers, so a callback in those
 * steps does not have its scene swapped out beneath it. The state sits in one Impl behind a
 * singleton; a reset puts its fields back in place rather than building a new object, so pointers
 * to the scheduler and the other services held there stay good.
 */
#include "engine/director/director.h"

#include "engine/actions/action_manager.h"
#include "engine/base/engine_thread.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/reset.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/frame.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_scene.h"

namespace bw {
namespace {

constexpr float kDefaultWidth = 768;
constexpr float kDefaultHeight = 1024;

}  // namespace

struct Director::Impl {
    Scheduler scheduler;
    ActionManager actionManager;
    EventDispatcher eventDispatcher;

    RefPtr<Scene> running;
    RefPtr<Scene> next;  // waits for the next tick

    Size visibleSize{kDefaultWidth, kDefaultHeight};
    Vec2 visibleOrigin;
    double animationInterval = 1.0 / 60.0;
    bool displayStats = false;
    Projection projection = Projection::k3D;
    bool ended = false;
    bool animating = true;
    double totalTime = 0;
    unsigned long frames = 0;

    // The scheduler steps the action manager through this pointer, which is why tick has no
    // separate update call for it.
    Impl() { scheduler.setActionManager(&actionManager); }

    // Puts `scene` on stage in place of the running scene. A transition
    // takes the old scene along and lets it go when it finishes.
    void present(Scene* scene) {
        // Keeps the old scene alive through its exit calls, because assigning `running` drops the
        // reference held there.
        RefPtr<Scene> old = running;
        running = scene;
        if (scene->isTransition()) {
            // The out scene is null when nothing was running. The old scene gets no exit calls on
            // this path, and onEnterTransitionDidFinish is held back until finishTransition sends
            // it to the incoming scene.
            static_cast<TransitionScene*>(scene)->setOutScene(old.get());
            scene->onEnter();
            return;
        }
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
        }
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        // `old` goes here, with its nodes unless something else holds them.
    }

    void finishTransition() {
        // This reference keeps the transition alive once `running` moves on, since it still has to
        // exit and clean up.
        RefPtr<TransitionScene> transition(static_cast<TransitionScene*>(running.get()));
        RefPtr<Scene> in = transition->finish();
        running = in;
        transition->onExit();
        transition->cleanup();
        in->onEnterTransitionDidFinish();
    }

    bool inTransition() const { return running && running->isTransition(); }
};

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

namespace {
// Registered at load time, so a reset before first use still drains the pool.
const bool resetRegistered = [] {
    registerResetHook(0, &Director::resetForTests);
    return true;
}();
}  // namespace

Director::Director() : impl_(new Impl()) {}

Director::~Director() { delete impl_; }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        bw::log("Director::runWithScene: null scene");
        return;
    }
    // Only a first scene goes on stage at once; later ones are queued. The two methods hand over
    // to each other on opposite tests of `running`, so they cannot bounce back and forth.
    if (impl_->running) {
        replaceScene(scene);
        return;
    }
    impl_->present(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        bw::log("Director::replaceScene: null scene");
        return;
    }
    if (!impl_->running) {
        runWithScene(scene);
        return;
    }
    // The pointer test alone would miss a scene that reports itself running while a transition
    // holds `running`.
    if (scene == impl_->running.get() || scene->isRunning()) {
        bw::log("Director::replaceScene: the scene is already on stage");
        return;
    }
    // The last request wins: a scene already waiting is released here. The reference also carries
    // an autoreleased scene past the pool drain at the end of this tick.
    impl_->next = scene;
}

Scene* Director::getRunningScene() const { return impl_->running.get(); }

void Director::end() { impl_->ended = true; }

bool Director::isEnded() const { return impl_->ended; }

void Director::stopAnimation() { impl_->animating = false; }

void Director::startAnimation() { impl_->animating = true; }

bool Director::isAnimating() const { return impl_->animating; }

void Director::tick(float dt) {
    Impl& d = *impl_;
    // tick reads both flags only here, so end() or stopAnimation() called from a callback lets the
    // current frame finish and takes effect with the next tick.
    if (!d.animating || d.ended) return;
    if (dt < 0) dt = 0;
    ++d.frames;
    d.totalTime += dt;
    // The scheduler's frame number moves before input is dispatched, so a timer scheduled by an
    // input handler is stamped with this frame and first runs in the next one.
    d.scheduler.beginFrame();
    d.actionManager.beginFrame();

    d.eventDispatcher.dispatchQueuedInput();
    drainEngineThreadQueue();
    d.scheduler.update(dt);
    // Comes before the check of `next`, so a replacement that was waiting for the transition can
    // go on stage in the same tick.
    if (d.inTransition() && static_cast<TransitionScene*>(d.running.get())->isFinished()) d.finishTransition();
    // A replacement asked for during a transition waits for its end.
    if (d.next && !d.inTransition()) {
        RefPtr<Scene> next = d.next;
        // Emptied before present: a replaceScene called from the new scene's enter callbacks then
        // stays queued for the next tick instead of being wiped.
        d.next.reset();
        d.present(next.get());
    }
    // The frame counts as drawn here: render-texture saves complete.
    runFrameEndTasks();
    // Drained last, so objects autoreleased earlier in the frame remain usable through the steps
    // above.
    AutoreleasePool::instance().drain();
}

double Director::getTotalTime() const { return impl_->totalTime; }

unsigned long Director::getFrameCount() const { return impl_->frames; }

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        bw::log("Director::setAnimationInterval: %f is not a positive interval", seconds);
        return;
    }
    impl_->animationInterval = seconds;
}

double Director::getAnimationInterval() const { return impl_->animationInterval; }

void Director::setDisplayStats(bool on) { impl_->displayStats = on; }

bool Director::isDisplayStats() const { return impl_->displayStats; }

void Director::setProjection(Projection p) { impl_->projection = p; }

Director::Projection Director::getProjection() const { return impl_->projection; }

void Director::setVisibleSize(const Size& s) {
    if (s.width <= 0 || s.height <= 0) {
        bw::log("Director::setVisibleSize: %.1f x %.1f is not a usable size", double(s.width), double(s.height));
        return;
    }
    impl_->visibleSize = s;
}

Size Director::getVisibleSize() const { return impl_->visibleSize; }

void Director::setVisibleOrigin(const Vec2& o) { impl_->visibleOrigin = o; }

Vec2 Director::getVisibleOrigin() const { return impl_->visibleOrigin; }

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // Flips y within the visible area and adds its origin. With the default 768 x 1024 at (0, 0),
    // the view point (100, 24) becomes (100, 1000), and convertToUI turns that back into (100,
    // 24).
    return Vec2(impl_->visibleOrigin.x + viewPoint.x, impl_->visibleOrigin.y + impl_->visibleSize.height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x - impl_->visibleOrigin.x, impl_->visibleOrigin.y + impl_->visibleSize.height - glPoint.y);
}

Scheduler* Director::getScheduler() const { return &impl_->scheduler; }

ActionManager* Director::getActionManager() const { return &impl_->actionManager; }

EventDispatcher* Director::getEventDispatcher() const { return &impl_->eventDispatcher; }

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

bool Director::isInTransition() const { return impl_->inTransition(); }

bool Director::isSceneChangePending() const { return impl_->next.get() != nullptr; }

void Director::resetForTests() {
    Director* director = getInstance();
    Impl& d = *director->impl_;
    d.next.reset();
    if (RefPtr<Scene> old = d.running) {
        // Cleared before the exit calls, so code they run sees no running scene. `old` holds the
        // scene until the end of this block.
        d.running.reset();
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    AutoreleasePool::instance().drain();
    // The services are emptied after the scene and the pool have let go, so timers, actions or
    // listeners added during that teardown are removed too.
    d.actionManager.removeAllActions();
    d.scheduler.unscheduleAll();
    d.eventDispatcher.removeAllEventListeners();
    d.eventDispatcher.discardQueuedInput();
    d.eventDispatcher.setEnabled(true);
    d.visibleSize = Size(kDefaultWidth, kDefaultHeight);
    d.visibleOrigin = Vec2();
    d.animationInterval = 1.0 / 60.0;
    d.displayStats = false;
    d.projection = Projection::k3D;
    d.ended = false;
    d.animating = true;
    d.totalTime = 0;
    d.frames = 0;
}

}  // namespace bw
