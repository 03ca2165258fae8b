#include "support/engine_test.h"

#include <cmath>

#include "engine/base/reset.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "support/jvm_leak_suppressions.h"

namespace bw::test {

void tickFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->tick(kFrame);
}

void tickSeconds(double seconds) { tickFrames(int(std::lround(seconds * 60.0))); }

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
Vec2 toView(const Vec2& p) { return Director::getInstance()->convertToUI(p); }
}  // namespace

void touchBegan(int id, const Vec2& p) { dispatcher()->injectTouchBegan(id, toView(p)); }
void touchMoved(int id, const Vec2& p) { dispatcher()->injectTouchMoved(id, toView(p)); }
void touchEnded(int id, const Vec2& p) { dispatcher()->injectTouchEnded(id, toView(p)); }

void tap(const Vec2& p, int id) {
    touchBegan(id, p);
    touchEnded(id, p);
    tickFrames(1);
}

// The director registers its reset (which drains the autorelease pool) on
// first use; a test that never touches it must still get that reset.
void EngineTest::SetUp() {
    keepJvmLeakSuppressions();
    Director::getInstance();
    resetEngineForTests();
}

void EngineTest::TearDown() { resetEngineForTests(); }

Scene* EngineTest::runEmptyScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace bw::test
