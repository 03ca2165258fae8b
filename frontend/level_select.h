#pragma once
// The recipe selection: a horizontally scrolling strip of six recipe buttons
// over a counter, with home and more-games buttons. A tap speaks the dish's
// name and opens its first step two seconds later; on the first five visits
// the strip scrolls to its end and back by itself. Home and any released key
// go back through the loading scene to the title.
//
// It does not carry the scene template: its set-up, input gating, menu and
// key handling are its own.
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/math/geometry.h"
#include "engine/scene/layer.h"

namespace bw {
class Button;
class Menu;
class MenuItemImage;
class ParticleSystemQuad;
class Ref;
class Scene;
class ScrollView;
class Sprite;
}  // namespace bw

class LevelSelect : public bw::Layer {
public:
    static constexpr int kRecipeCount = 6;
    static constexpr int kMenuZOrder = 16;
    static constexpr int kPopupZOrder = 101;
    static constexpr int kMoreGamesTag = 1001;
    static constexpr int kHintScrolls = 5;  // visits that show the hint scroll
    static constexpr float kRouteDelay = 2;  // from a recipe tap to its step
    static constexpr float kHintOutSeconds = 1.5f;
    static constexpr float kHintBackSeconds = 1.0f;

    // One button of the strip, by tag (1..6, in on-screen order): the dish's
    // voice and the route to the recipe's first step.
    using Route = void (*)();
    struct Recipe {
        const char* voice;
        Route route;
    };
    // nullptr for a tag outside 1..6.
    static const Recipe* recipeFor(int tag);
    // Tests only: the route a tag opens (nullptr: the table's again).
    static void setRouteForTests(int tag, Route route);

    static bw::Scene* createScene();
    static LevelSelect* create();

    bool init() override;
    void addMenuItem();
    void SoundChecking();
    void checkSchedule();
    void TouchStatus(bool on);
    void CallIntertial();
    void touchbtn1(bw::Ref* sender);
    void Next_Wait();
    void onMenu(bw::Ref* sender);
    void onMoreGame(bw::Ref* sender);

    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event);
    void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event);
    void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event);
    void onKeyReleased(bw::KeyCode key, bw::Event* event);

    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    bw::Size visibleSize;
    bw::ScrollView* recipeStrip = nullptr;
    bw::Button* recipeButtons[kRecipeCount] = {};
    bw::Sprite* tableSprite = nullptr;
    bw::Vec2 touchPoint;
    bw::Vec2 previousTouchPoint;
    bw::Sprite* bgSprite = nullptr;
    bw::ParticleSystemQuad* tapParticle = nullptr;
    bw::Menu* menu = nullptr;
    bw::MenuItemImage* homeButton = nullptr;
    bw::MenuItemImage* moreButton = nullptr;
    bw::EventListenerTouchAllAtOnce* touchListener = nullptr;

    LevelSelect();
    ~LevelSelect() override;

private:
    bw::Vec2 S(float x, float y) const { return {x * scaleX, y * scaleY}; }
    void addStrip();
    // Stores the touch in touchPoint, the last one in previousTouchPoint.
    bool recordTouch(const std::vector<bw::Touch*>& touches);
    // Back to the title through the loading scene; a recipe chosen just
    // before is dropped.
    void leaveToLoading();
};
