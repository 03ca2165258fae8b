/*
 * Runs a timed hand-over between two scenes. The order is initWithDuration(), setOutScene() if
 * there is an old scene, onEnter(), update() until finished_ is set, then finish(). Subclasses
 * draw the effect in progress().
 */
#include "engine/scene/transition_scene.h"

#include "engine/actions/action.h"
#include "engine/base/log.h"

namespace bw {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene) {
        bw::log("TransitionScene: no scene to show");
        return false;
    }
    if (inScene->getParent() || inScene->isRunning()) {
        bw::log("TransitionScene: the new scene is already in use");
        return false;
    }
    if (!Scene::init()) return false;
    duration_ = duration > 0 ? duration : 0;
    in_ = inScene;
    addChild(inScene, 0);
    return true;
}

void TransitionScene::setOutScene(Scene* out) {
    if (!out || out == in_.get()) return;
    out_ = out;
    // Added while this transition is off stage: no events for the old scene.
    addChild(out, -1);
}

void TransitionScene::onEnter() {
    Scene::onEnter();  // the new scene enters with its children
    if (out_) out_->onExitTransitionDidStart();
    // Puts the effect in its starting state before the first update arrives.
    progress(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // A zero duration ends on the first update. The tolerance keeps rounding in the summed steps
    // from costing an extra one.
    if (duration_ <= 0 || elapsed_ + kActionTimeEpsilon >= duration_) {
        finished_ = true;
        unscheduleUpdate();
        progress(1);
        return;
    }
    progress(float(elapsed_ / duration_));
}

RefPtr<Scene> TransitionScene::finish() {
    // These local references keep both scenes alive while they are detached and the members are
    // cleared.
    RefPtr<Scene> in = in_;
    RefPtr<Scene> out = out_;
    detachChildSilently(in.get());
    if (out) {
        detachChildSilently(out.get());
        out->onExit();
        out->cleanup();
    }
    in_.reset();
    out_.reset();
    in->setVisible(true);
    return in;
}

std::string TransitionScene::describe() const { return describeAs("TransitionScene"); }

}  // namespace bw
