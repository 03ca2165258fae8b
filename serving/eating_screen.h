#pragma once
// The eating scene that ends every recipe: the finished dish of the recipe
// in `ChoiseLevel`, eaten bite by bite (each touch stamps the shape of
// "eating.png" out of the edible picture of the dish); one second after the
// dish is built its photo is taken and the white frame waits above the
// screen; the tenth bite shows the camera, whose tap drops the frame in with
// its home, rate, share and more-games buttons.
//
// A template scene with a set-up of its own: the texture cache is cleared
// and the banner hidden at once, there are no hint hands, the menu lies at
// z-order 40 with Next at S(710, 950) (never shown), and the input pause
// also stops what the background runs.
#include <vector>

#include "common/base_screen.h"
#include "engine/math/geometry.h"

namespace bw {
class RenderTexture;
class Scene;
class Sprite;
}  // namespace bw

class EatingScreen : public BaseScreen {
public:
    static constexpr int kMenuZOrder = 40;
    static constexpr int kBiteZOrder = 5;
    static constexpr int kFrameZOrder = 50;
    static constexpr int kBitesToCamera = 10;
    // The frame waits this far above its place until the camera tap.
    static constexpr float kFrameLift = 2200;

    static bw::Scene* createScene();
    static EatingScreen* create();

    bool init() override;
    void addSprites() override;
    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    // Logs the touch point only.
    void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event) override;

    // The photo of the scene and the frame out of sight.
    void CrateFrema();

    // The bite rectangle, x 121 to 693 and y 287 to 628 in design units.
    bw::Rect biteRect() const;

    bw::Sprite* plateSprite = nullptr;
    bw::Sprite* foodSprite = nullptr;
    bw::Sprite* tapToEatBanner = nullptr;
    int biteCount = 0;
    bw::RenderTexture* eatTexture = nullptr;
    bw::RenderTexture* photoTexture = nullptr;
    bw::Sprite* photoFrame = nullptr;
    bool isFrameShown = false;
    bw::Sprite* rateButton = nullptr;
    bw::Sprite* frameHomeButton = nullptr;
    bw::Sprite* shareButton = nullptr;
    bw::Sprite* frameMoreButton = nullptr;
    bw::Sprite* cameraButton = nullptr;

    EatingScreen() = default;
    ~EatingScreen() override = default;

protected:
    bool pauseStopsBackground() const override { return true; }

private:
    void addDish();
    void addTapToEatBanner();
    void addCamera();
    // One second after the dish is built: the dish into the edible picture,
    // the real food made transparent, the photo taken.
    void copyDishToEatTexture();
    void stampBite(const bw::Vec2& at);

    // The photo frame (eating_screen_photo.cpp).
    void onCameraTap();
    void showPosterOrInterstitial();
    void onFrameTouch(const bw::Vec2& at);
    void runFrameAction(bw::Sprite* button);
    void shareScene();
};
