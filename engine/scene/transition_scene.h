#pragma once
// A scene that hands the stage from the running scene to a new one over a
// duration. The director runs it in place of the new scene: when it starts,
// the old scene gets its exit-transition event and the new scene enters (its
// actions and selectors start); when it ends, the old scene exits and is
// released, and the new scene becomes the running scene and gets its
// enter-transition-finished event. Both scenes are its children meanwhile.
#include "engine/base/ref.h"
#include "engine/scene/scene.h"

namespace bw {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* inScene);
    bool isTransition() const override { return true; }

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // Used by the director: the scene this one replaces (may be none), set
    // before the transition enters; then the hand-over once it is finished.
    void setOutScene(Scene* out);
    // Detaches both scenes, exits and releases the old one, and returns the
    // new one (still entered) for the director to run.
    RefPtr<Scene> finish();

    void onEnter() override;
    void update(float dt) override;
    std::string describe() const override;

protected:
    // Progress in [0, 1]; 1 comes exactly once, on the last step.
    virtual void progress(float t) = 0;

    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace bw
