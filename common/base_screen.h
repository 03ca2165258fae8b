#pragma once
// The scene template that the recipe steps (and the eating, loading and title
// scenes) carry: scales and the two coordinate systems of the 768 x 1024
// design space, background and table, the template menu, the sound toggle,
// input gating with the touch guard, pop-up polling, the exit alert on a
// released key, hint hands, the praise burst, sound cues and the step end.
//
// A recipe step derives from it, gives its parameters in `stepSetup`, and
// overrides `addSprites`, its touch handlers (each starting with
// `touchPrologue`), `TouchEnd`, `vocalClip`, `DelaySound` (code 4) and
// `nextRoute`.
#include <functional>
#include <string>
#include <vector>

#include "common/design_space.h"
#include "common/point_log.h"
#include "engine/base/ref.h"
#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/math/geometry.h"
#include "engine/scene/layer.h"

namespace bw {
class Menu;
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace bw

// What the step asks of the Java side 0.5 s after its set-up (only while
// `isAdActive` is set): the banner, then optionally an interstitial.
enum class BannerCall { kNone, kShow, kHide };
enum class InterstitialCall { kNone, kFirst /* loadAdmob */, kSecond /* loadChartBoost */ };

struct StepSetup {
    std::string background;     // bgSprite, stretched over the screen
    std::string table;          // tableSprite
    float tableHeight = 0;      // Ty, design height of the table's centre
    float yOffsetFactor = 0;    // K of yOffset
    int choiseLevel = 0;        // first step of a recipe: its number; else 0
    int handZOrder = 16;        // z-order of the hint hands
    float nextDesignX = 600;    // design x of the Next button (y is 950)
    BannerCall banner = BannerCall::kNone;
    InterstitialCall interstitial = InterstitialCall::kNone;
    std::function<void()> firstHint;  // run on hintHands[2] 1 s after set-up
    // The touch-ended log: `touchPoint`, then `tempPoint` (none by default).
    PointLogFormat touchPointLog = PointLogFormat::kVec2;
    PointLogFormat tempPointLog = PointLogFormat::kNone;
};

class BaseScreen : public bw::Layer {
public:
    static constexpr int kHintHandCount = 7;
    static constexpr int kMenuZOrder = 12;
    static constexpr float kMenuDesignY = 950;
    static constexpr int kPopupZOrder = 101;
    static constexpr int kMoreGamesTag = 1001;

    // The usual factories of a scene class built on the template. The layer
    // is value-initialised: with a defaulted constructor every field without
    // an initialiser starts zero; a scene that writes its own constructor
    // gives each of its fields an initialiser instead.
    template <class Screen>
    static Screen* createLayer() {
        return bw::createAutoreleased<Screen>();
    }
    // A new scene holding a new layer of the class (the layer has no parent
    // while its set-up runs).
    template <class Screen>
    static bw::Scene* createSceneWith() {
        return wrapInScene(createLayer<Screen>());
    }

    // The standard set-up of a recipe step, with `stepSetup`'s parameters.
    bool init() override;

    // Coordinates: screen S(x, y) and table T(x, y).
    bw::Vec2 S(float x, float y) const { return {x * scaleX, y * scaleY}; }
    bw::Vec2 T(float x, float y) const { return {x * scaleX, y * scaleMin + yOffset}; }

    // Menu: the five buttons at design y `designY` (Next at `nextDesignX`),
    // the menu on the layer at `zOrder`.
    void addMenuItem(float nextDesignX = 600, float designY = kMenuDesignY, int zOrder = kMenuZOrder);
    void onMenu(bw::Ref* sender);
    void enableMenu();
    void onSound(bw::Ref* sender);
    void onHome(bw::Ref* sender);
    void onMoreGame(bw::Ref* sender);
    void SoundChecking();

    // Input gating. Input stays off while a pop-up that took it is open:
    // whatever would switch it on meanwhile (a pause ending, a mechanic's
    // delayed hand-back) is refused, and the pop-up's close gives it back.
    void TouchStatus(bool on);
    // True while such a pop-up is open on the scene.
    bool hasOpenPopup() const;
    // Input off now and on again after `seconds`; `bgSprite` holds the touch
    // guard meanwhile. Where `pauseStopsBackground()` says so, whatever the
    // background runs is stopped first, so the guard lasts exactly that long.
    virtual void TouchOff(int seconds);
    void checkSchedule();
    // The touch prologue: stores the first touch in `touchPoint` (world
    // coordinates); false while the touch guard holds (bgSprite runs an
    // action), and the handler then returns at once.
    bool touchPrologue(const std::vector<bw::Touch*>& touches);
    // The touch-ended log of the step's set-up.
    void logTouchEnded() const;

    virtual void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event);
    virtual void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event);
    virtual void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event);
    virtual void onKeyReleased(bw::KeyCode key, bw::Event* event);

    // Hints, praise, cues and the step end.
    void ArrowMove(bw::Sprite* hand, const bw::Vec2& position, int rotation, int mode);
    void DelayParticle(int kind, bw::Node* parent, const bw::Vec2& position);
    void onFeedBackSound();
    virtual void DelaySound(int code);
    virtual void DelayVocal(int number);
    // A looping effect of this scene's own: it ends when the scene starts to
    // leave the stage, and a leaving scene (still moving while it fades
    // out) starts none; 0 then. The frying loop likewise, its id in `fryoil`.
    unsigned int playOwnLoop(const std::string& file);
    // The same for an effect played once (a beat of a repeat that runs for
    // the life of the scene).
    unsigned int playOwnOnce(const std::string& file);
    void fryOilLoop();
    // Praise burst at the point, then the Next button shown and enabled.
    void StepEnd(bw::Node* parent, const bw::Vec2& position);
    void onNextLevel(bw::Ref* sender);
    virtual void Next_Wait(int code);
    // Return of a dropped item that missed its target (the scene's).
    virtual void TouchEnd() {}
    // Run through a call-back during set-up; empty in the template.
    virtual void ToolEntry() {}

    // The fifteen praise voices, by the random draw modulo 15.
    static const char* praiseVoice(unsigned index);

protected:
    BaseScreen();
    ~BaseScreen() override;

    void onExitTransitionDidStart() override;

    // What a recipe step supplies.
    virtual StepSetup stepSetup() const { return {}; }
    virtual void addSprites() {}
    // The n-th spoken instruction, or nullptr.
    virtual const char* vocalClip(int /*number*/) const { return nullptr; }
    // The route of Next_Wait(1).
    virtual void nextRoute() {}
    // Made 0.5 s after set-up; by default the banner and interstitial calls
    // of the step's parameters, while `isAdActive` is set.
    virtual void onAdCallback();
    // True in scenes whose input pause also stops what `bgSprite` runs.
    virtual bool pauseStopsBackground() const { return false; }
    // What TouchStatus switches: the touch listener and the menu. A scene
    // may switch something else (the loading scene: the whole event
    // dispatcher); the pause and the pop-up poll follow it.
    virtual void switchInput(bool on);

    // Steps of the set-up, for scenes with a set-up of their own.
    void registerTouchListener();
    void registerKeyListener();
    void runAdCallbackLater();
    void computeScales(float yOffsetFactor);
    void addBackground(const std::string& file);
    void addTable(const std::string& file, float designHeight);
    // A full-width sprite centred at S(384, designY), stretched by the screen
    // scales, added at z-order 0.
    bw::Sprite* addStretched(const std::string& file, float designY);
    void scheduleCheck();
    void addHintHands(int zOrder);
    // Starts the stir loop of DelaySound(4) and keeps its id.
    void startStirLoop(const std::string& file = "stir_1.mp3");
    void setSoundButtonImage(const std::string& file);

    static bw::Scene* wrapInScene(bw::Layer* layer);

public:
    // Fields (every one starts zero, false or empty).
    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    bw::Size visibleSize;
    bool isMenuOpen = false;
    float yOffset = 0;
    bw::Vec2 touchPoint;
    bw::Vec2 tempPoint;
    bw::Sprite* bgSprite = nullptr;
    bw::Sprite* hintHands[kHintHandCount] = {};
    bw::Sprite* tableSprite = nullptr;
    bw::Menu* menu = nullptr;
    bw::MenuItemImage* menuButton = nullptr;
    bw::MenuItemImage* moreButton = nullptr;
    bw::MenuItemImage* homeButton = nullptr;
    bw::MenuItemImage* soundButton = nullptr;
    bw::MenuItemImage* nextButton = nullptr;
    bw::EventListenerTouchAllAtOnce* touchListener = nullptr;
    unsigned int stirSoundId = 0;

protected:
    // The parameters in use: filled by init() from stepSetup(); a scene with
    // a set-up of its own may fill it before runAdCallbackLater().
    StepSetup setup_;
    // Design y of the menu's buttons, where home and sound slide along.
    float menuDesignY_ = kMenuDesignY;

private:
    unsigned int playOwn(const std::string& file, bool loop);
    void keepOwnSound(unsigned int id);

    std::vector<unsigned int> ownSounds_;
    bool leaving_ = false;
};
