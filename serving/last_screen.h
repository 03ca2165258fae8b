#pragma once
// The photo result scene: the photo file in a white frame that spins in on
// a full-screen background, with more-games, home, share and rate buttons;
// the cached web poster may open over it. No route opens it. It keeps only
// the template's scales, touch point, input switch and pop-up poll: no
// template menu, no hint hands, no key listener.
#include <vector>

#include "common/base_screen.h"

namespace bw {
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace bw

class LastScreen : public BaseScreen {
public:
    static constexpr int kMenuZOrder = 15;

    static bw::Scene* createScene();
    static LastScreen* create();

    bool init() override;
    void addMenuItem();
    void CallIntertial();
    void onMoreGame(bw::Ref* sender);
    void onHome(bw::Ref* sender);
    void onShare(bw::Ref* sender);
    void onRate(bw::Ref* sender);
    // The delayed part of more (1), home (2) and rate (4).
    void DelayTask(int code);
    // Renders the scene to the photo file; share follows once it is written.
    void GenerateImage();
    // Input back on; the Java side shares the file when it was written.
    void enableShare(bool saved);

    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event) override;

    bw::Sprite* frameSprite = nullptr;
    bw::Sprite* photoSprite = nullptr;
    bw::Sprite* logoSprite = nullptr;
    bw::MenuItemImage* shareButton = nullptr;
    bw::MenuItemImage* rateButton = nullptr;

    LastScreen() = default;
    ~LastScreen() override = default;

private:
    // The press bounce on the item; more, home and rate then run their
    // delayed part, and do nothing while their bounce still runs.
    void press(bw::MenuItemImage* item, int delayTask);
};
