#pragma once
// The loading scene: the first scene of every run and the way back from the
// recipe selection to the title. A background, the title wobbling in front
// of turning rays, and a bar that fills in exactly 8 s; then the title scene.
// Nothing is loaded meanwhile. Its input gating switches the engine's whole
// event dispatcher, and a released key does nothing.
#include "common/base_screen.h"

namespace bw {
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace bw

class LoadingScreen : public BaseScreen {
public:
    static constexpr float kFillSeconds = 8;
    static constexpr float kMusicVolume = 0.3f;

    static bw::Scene* createScene();
    static LoadingScreen* create();

    bool init() override;
    void addSprites() override;
    void SoundChecking();
    void onKeyReleased(bw::KeyCode key, bw::Event* event) override;

    bw::Sprite* titleSprite = nullptr;
    bw::Sprite* raysSprite = nullptr;
    bw::ProgressTimer* loadingBar = nullptr;
    bw::Sprite* barBackSprite = nullptr;

    LoadingScreen() = default;
    ~LoadingScreen() override = default;

protected:
    // The input pause first stops what the background runs, so the touch
    // guard lasts exactly the pause from now.
    bool pauseStopsBackground() const override { return true; }
    // The whole event dispatcher, touches and keys of every listener.
    void switchInput(bool on) override;

private:
    void onBarFilled();
};
