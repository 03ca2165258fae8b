/*
 * Brings the engine, game globals and Java side back to a known state around each test, then plays
 * the part of the user on the running scene. Input goes to the director's event dispatcher and
 * takes effect through ticks, which alone move engine time forward here. The look-ups walk the
 * node tree from the running scene or a given root, and the sound queries read the audio engine.
 * Nearly all state lives in process-wide singletons, so SetUp and TearDown both reset it; the
 * fixture itself holds only its writable folder.
 */
#include "support/game_test.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "support/java_side.h"
#include "support/jvm_leak_suppressions.h"

namespace {

// Walks depth first, a parent before its children. Once found is set, the remaining calls return
// at once, so the first match in child order wins. A null root leaves found as it was.
void visit(bw::Node* node, const std::function<bool(bw::Node*)>& stopAt, bw::Node*& found) {
    if (!node || found) return;
    if (stopAt(node)) {
        found = node;
        return;
    }
    for (bw::Node* child : node->getChildren()) visit(child, stopAt, found);
}

// Unlike visit, this goes on below a match, so sprites nested in a matching sprite are listed too,
// parent first.
void collect(bw::Node* node, const std::function<bool(bw::Node*)>& match, std::vector<bw::Node*>& out) {
    if (!node) return;
    if (match(node)) out.push_back(node);
    for (bw::Node* child : node->getChildren()) collect(child, match, out);
}

// Accepts the whole key or a tail of it that starts right after a slash. For the file "egg.png" (7
// characters), "a/egg.png" (9) matches, as its tail starts at 2 and a slash stands at 1;
// "big_egg.png" does not. The strict size test keeps the index of that slash from going below
// zero.
bool sameFile(const std::string& key, const std::string& file) {
    if (key == file) return true;
    return key.size() > file.size() && key.compare(key.size() - file.size(), file.size(), file) == 0 &&
           key[key.size() - file.size() - 1] == '/';
}

}  // namespace

void GameTest::SetUp() {
    bw::test::keepJvmLeakSuppressions();
    resetGameGlobalsForTests();
    AdmobHelper::setActivityClassForTests("");
    bw::resetEngineForTests();
    // Has to follow the engine reset, since it hands the VM to JniHelper again.
    bw::test::resetJavaSideForTests();
    std::string pattern = (std::filesystem::temp_directory_path() / "brimwhisk-test-XXXXXX").string();
    // mkdtemp writes the final name into the pattern's own buffer and creates the folder, so tests
    // running in parallel each get their own.
    char* made = mkdtemp(pattern.data());
    // A failure leaves SetUp here with writableDir still empty, which TearDown takes as nothing to
    // remove.
    ASSERT_NE(made, nullptr);
    writableDir = std::string(made) + "/";
    bw::FileUtils::getInstance()->setWritablePath(writableDir);
    setVisibleSize(768, 1024);
}

void GameTest::TearDown() {
    bw::resetEngineForTests();
    resetGameGlobalsForTests();
    if (writableDir.empty()) return;
    // The writable directory stays this test's folder, now gone: a write
    // that comes after the test (a late completion) fails with a log line
    // instead of making the folder again or landing in the user's folder.
    bw::FileUtils::getInstance()->setWritablePath(writableDir);
    // With an error code, a file system failure in the clean-up is dropped instead of thrown out
    // of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(writableDir, ignored);
}

void GameTest::setVisibleSize(float width, float height) {
    bw::Director::getInstance()->setVisibleSize(bw::Size(width, height));
}

void GameTest::tick(float seconds) {
    // Adding a half rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one. For example, 0.01 s gives 0.6 + 0.5, cut to 1 frame, while 0.005 s gives 0.3 +
    // 0.5, cut to none.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    tickFrames(frames);
}

void GameTest::tickFrames(int frames) {
    auto* director = bw::Director::getInstance();
    for (int i = 0; i < frames; ++i) director->tick(kFrame);
}

bw::Vec2 GameTest::toView(const bw::Vec2& p) const {
    return bw::Director::getInstance()->convertToUI(p);
}

void GameTest::touchDown(const bw::Vec2& at, int id) {
    bw::Director::getInstance()->getEventDispatcher()->injectTouchBegan(id, toView(at));
    tickFrames(1);
}

void GameTest::touchMove(const bw::Vec2& to, int id) {
    bw::Director::getInstance()->getEventDispatcher()->injectTouchMoved(id, toView(to));
    tickFrames(1);
}

void GameTest::touchUp(const bw::Vec2& at, int id) {
    bw::Director::getInstance()->getEventDispatcher()->injectTouchEnded(id, toView(at));
    tickFrames(1);
}

// Takes two frames, so the press has been handled before the release is injected.
void GameTest::tap(const bw::Vec2& at) {
    touchDown(at);
    touchUp(at);
}

// Moves in equal parts, the last one landing on the target before the finger lifts. With 10 steps
// the first move is a tenth of the way and the whole drag takes 12 frames: one down, ten moves,
// one up.
void GameTest::drag(const bw::Vec2& from, const bw::Vec2& to, int steps) {
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t);
    }
    touchUp(to);
}

// Injects only the release; no key press comes before it.
void GameTest::releaseKey(bw::KeyCode key) {
    bw::Director::getInstance()->getEventDispatcher()->injectKeyReleased(key);
    tickFrames(1);
}

void GameTest::ensureRunningScene() {
    auto* director = bw::Director::getInstance();
    if (director->getRunningScene()) return;
    director->runWithScene(bw::Scene::create());
    tickFrames(1);
}

void GameTest::stage(bw::Scene* scene) {
    // Gives replaceScene a scene to replace. After openScene this returns at once, because a scene
    // had to run before createScene too.
    ensureRunningScene();
    bw::Director::getInstance()->replaceScene(scene);
    tickFrames(1);
}

bw::Scene* GameTest::runningScene() const { return bw::Director::getInstance()->getRunningScene(); }

// Returns nullptr when nothing matches, and also when there is neither a root nor a running scene.
bw::Node* GameTest::findByTag(int tag, bw::Node* root) const {
    bw::Node* found = nullptr;
    visit(root ? root : runningScene(), [tag](bw::Node* n) { return n->getTag() == tag; }, found);
    return found;
}

bw::Node* GameTest::findByName(const std::string& name, bw::Node* root) const {
    bw::Node* found = nullptr;
    visit(root ? root : runningScene(), [&name](bw::Node* n) { return n->getName() == name; }, found);
    return found;
}

std::string GameTest::textureFileOf(const bw::Sprite* sprite) {
    return sprite ? sprite->getFileName() : std::string();
}

std::vector<bw::Sprite*> GameTest::findSprites(const std::string& file, bw::Node* root) const {
    std::vector<bw::Node*> nodes;
    collect(root ? root : runningScene(),
            [&file](bw::Node* n) {
                auto* sprite = dynamic_cast<bw::Sprite*>(n);
                return sprite && sameFile(textureFileOf(sprite), file);
            },
            nodes);
    std::vector<bw::Sprite*> sprites;
    // The static cast holds because collect kept only nodes that passed the dynamic cast above.
    for (bw::Node* n : nodes) sprites.push_back(static_cast<bw::Sprite*>(n));
    return sprites;
}

bw::Sprite* GameTest::findSprite(const std::string& file, bw::Node* root) const {
    auto all = findSprites(file, root);
    return all.empty() ? nullptr : all.front();
}

// Comes from the recorded play calls, so a sound that has since ended is still listed.
std::vector<std::string> GameTest::soundsPlayed() const {
    return bw::AudioEngine::getInstance()->filesOf(bw::AudioEngine::CallKind::kPlayEffect);
}

std::size_t GameTest::soundingEffectCount() const {
    std::size_t n = 0;
    for (const auto& effect : bw::AudioEngine::getInstance()->playingEffects()) n += effect.paused ? 0 : 1;
    return n;
}

bool GameTest::musicPlaying() const {
    return bw::AudioEngine::getInstance()->getMusicState() == bw::AudioEngine::MusicState::kPlaying;
}

std::string GameTest::musicFile() const { return bw::AudioEngine::getInstance()->getMusicFile(); }

void GameTest::clearSounds() { bw::AudioEngine::getInstance()->clearHistory(); }

std::vector<std::string> GameTest::javaCalls() { return bw::test::takeJavaCalls(); }

void GameTest::setOnline(bool online) { bw::test::setJavaConnected(online); }
