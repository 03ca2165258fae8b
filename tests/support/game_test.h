#pragma once
// Fixture for scene tests: a fresh engine and fresh game globals, a fresh
// writable directory, a chosen visible size, fixed 1/60 s ticks, injected
// touches and keys, node-tree look-ups, and the sounds and Java calls made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/touch.h"
#include "engine/math/geometry.h"
#include "engine/scene/node.h"

namespace bw {
class Node;
class Scene;
class Sprite;
}  // namespace bw

// How often a sound stands in a list of sounds played.
inline long timesPlayed(const std::vector<std::string>& played, const std::string& sound) {
    return std::count(played.begin(), played.end(), sound);
}

// True when `expected` occurs in `played` in this order (other sounds may
// come between).
inline bool playedInOrder(const std::vector<std::string>& played, const std::vector<std::string>& expected) {
    auto at = played.begin();
    for (const std::string& sound : expected) {
        at = std::find(at, played.end(), sound);
        if (at == played.end()) return false;
        ++at;
    }
    return true;
}

class GameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Visible size of the director (768 x 1024 unless a test sets another).
    void setVisibleSize(float width, float height);

    // Advances the director by whole 1/60 s frames covering `seconds`.
    void tick(float seconds);
    void tickFrames(int frames);

    // Input, in engine coordinates (origin bottom left); converted to view
    // coordinates for the dispatcher. Each call ticks one frame after every
    // injected event so the handlers have run when it returns.
    void touchDown(const bw::Vec2& at, int id = 0);
    void touchMove(const bw::Vec2& to, int id = 0);
    void touchUp(const bw::Vec2& at, int id = 0);
    void tap(const bw::Vec2& at);
    void drag(const bw::Vec2& from, const bw::Vec2& to, int steps = 10);
    void releaseKey(bw::KeyCode key = bw::KeyCode::kBack);
    bw::Vec2 toView(const bw::Vec2& enginePoint) const;

    // Puts the scene on stage as the router does: built while another scene
    // runs (a blank one when none does), then replacing it, without a fade;
    // ticks one frame. `openScene` does it with Screen::createScene() and
    // returns the Screen layer it holds (nullptr if none).
    void stage(bw::Scene* scene);
    template <class Screen>
    Screen* openScene() {
        ensureRunningScene();
        bw::Scene* scene = Screen::createScene();
        stage(scene);
        return firstChildOf<Screen>(scene);
    }
    template <class T>
    static T* firstChildOf(bw::Node* node) {
        if (!node) return nullptr;
        for (bw::Node* child : node->getChildren()) {
            if (auto* match = dynamic_cast<T*>(child)) return match;
        }
        return nullptr;
    }
    void ensureRunningScene();
    // Follows a route from the running scene (a blank one when none runs),
    // as a button would, and ticks until a Screen layer is on stage, at most
    // 600 frames; returns it, or nullptr when it never came.
    template <class Screen>
    Screen* followRoute(void (*route)()) {
        ensureRunningScene();
        route();
        Screen* screen = nullptr;
        for (int i = 0; i < 600 && !screen; ++i) {
            tickFrames(1);
            screen = firstChildOf<Screen>(runningScene());
        }
        return screen;
    }

    // The running scene, and look-ups in a tree (default: the running scene).
    bw::Scene* runningScene() const;
    bw::Node* findByTag(int tag, bw::Node* root = nullptr) const;
    bw::Node* findByName(const std::string& name, bw::Node* root = nullptr) const;
    // The first sprite, depth first, whose texture came from the file.
    bw::Sprite* findSprite(const std::string& textureFile, bw::Node* root = nullptr) const;
    std::vector<bw::Sprite*> findSprites(const std::string& textureFile, bw::Node* root = nullptr) const;
    static std::string textureFileOf(const bw::Sprite* sprite);

    // Sound effects started since the test began (or since the last
    // clearSounds), file names in order.
    std::vector<std::string> soundsPlayed() const;
    void clearSounds();
    // Effects sounding now (started, not stopped, run out or paused).
    std::size_t soundingEffectCount() const;
    // The music is playing (not paused or stopped), and its file.
    bool musicPlaying() const;
    std::string musicFile() const;

    // Java calls made since the last call of javaCalls (starts the JVM).
    std::vector<std::string> javaCalls();
    // What the Java side's isConnected answers (starts the JVM).
    void setOnline(bool online);

    std::string writableDir;
};
