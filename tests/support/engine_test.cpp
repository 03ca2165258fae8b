#include "support/engine_test.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/reset.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/file_utils.h"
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
namespace {

// One folder per test process, emptied for every test and removed when the
// process ends (also when a test ends it early, as a death test's child
// does; not by a forked child).
class ProcessWritableDir {
public:
    const std::string& path() {
        if (path_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "brimwhisk-engine-test-XXXXXX").string();
            if (::mkdtemp(pattern.data())) {
                path_ = pattern + "/";
                owner_ = ::getpid();
            }
        }
        return path_;
    }
    void empty() {
        std::error_code ignored;
        if (path_.empty()) return;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    ~ProcessWritableDir() {
        std::error_code ignored;
        if (!path_.empty() && ::getpid() == owner_) std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
    pid_t owner_ = 0;
};

ProcessWritableDir& processWritableDir() {
    static ProcessWritableDir dir;
    return dir;
}

}  // namespace

// Files written without a folder of their own land in a folder of this
// test's, never in the user's data folder nor in one that tests running in
// parallel share.
void EngineTest::SetUp() {
    keepJvmLeakSuppressions();
    Director::getInstance();
    resetEngineForTests();
    ProcessWritableDir& dir = processWritableDir();
    ASSERT_FALSE(dir.path().empty()) << "no temporary folder";
    dir.empty();
    FileUtils::getInstance()->setWritablePath(dir.path());
}

void EngineTest::TearDown() {
    resetEngineForTests();
    // A late write lands in the process's folder (removed at exit), never
    // in the user's.
    FileUtils::getInstance()->setWritablePath(processWritableDir().path());
    processWritableDir().empty();
}

Scene* EngineTest::runEmptyScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace bw::test
