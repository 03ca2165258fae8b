#pragma once
// The director owns the running scene, the scheduler, the action manager and
// the event dispatcher, and runs one frame per tick(dt), in this order:
// queued input, work posted from other threads, the scheduler (actions too),
// the transition, then the autorelease pool. Nothing reads wall-clock time.
#include <functional>

#include "engine/math/geometry.h"

namespace bw {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();

    // Scenes. runWithScene puts the scene on stage at once. replaceScene
    // takes effect in the transition step of a tick: asked for between
    // ticks, in the next one; asked for by a callback, at the end of that
    // tick. With no running scene it behaves like runWithScene. During a
    // transition the running scene is the transition scene, and a new
    // replacement waits until it ends.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    // True between end() and the host noticing it.
    void end();
    bool isEnded() const;

    // Frame loop (background/foreground). A stopped director ignores tick.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    void tick(float dt);
    // Total engine time advanced by tick, in seconds.
    double getTotalTime() const;
    unsigned long getFrameCount() const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const;
    void setDisplayStats(bool on);
    bool isDisplayStats() const;
    enum class Projection { k2D, k3D };
    void setProjection(Projection p);
    Projection getProjection() const;

    // Visible area; 768 x 1024 with origin (0, 0) unless set.
    void setVisibleSize(const Size& s);
    Size getVisibleSize() const;
    Size getWinSize() const { return getVisibleSize(); }
    void setVisibleOrigin(const Vec2& o);
    Vec2 getVisibleOrigin() const;
    // View coordinates (origin top left, y down) to engine coordinates
    // (origin bottom left, y up) and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    TextureCache* getTextureCache() const;

    // The surface the host draws into; retained. None until the application
    // or the host sets one.
    GLView* getOpenGLView() const;
    void setOpenGLView(GLView* view);

    // True while a transition scene is running.
    bool isInTransition() const;
    // True from replaceScene until the new scene (or its transition) is on
    // stage.
    bool isSceneChangePending() const;

    // Drops every scene and service state; registered as a reset hook.
    static void resetForTests();

private:
    Director();
    ~Director();
    struct Impl;
    Impl* impl_;
};

}  // namespace bw
