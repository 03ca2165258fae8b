// The template's set-up, input gating, pop-up polling and exit alert.
#include "common/base_screen.h"

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/sequence.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "popups/popup_layer.h"
#include "popups/ring_alert_extra.h"

// Builds a step's layer in init() from the parameters of stepSetup(), then steers its input
// through one switch for the touch listener and the menu. Set-up leaves input off, and the delayed
// call in TouchOff() turns it on. While the listener is enabled, touchPrologue() still refuses
// touches as long as bgSprite runs an action. The global RingIndex, polled by checkSchedule(), is
// a second way to get input back, and an open pop-up blocks both ways.
BaseScreen::BaseScreen() : visibleSize(bw::Director::getInstance()->getVisibleSize()) {}

BaseScreen::~BaseScreen() = default;

bw::Scene* BaseScreen::wrapInScene(bw::Layer* layer) {
    auto* scene = bw::Scene::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

// The order matters: scales come before anything is placed, the listener and menu before the first
// TouchStatus(false), and bgSprite before TouchOff(), which puts the guard on it. addSprites()
// runs late, so a step can use all of these there.
bool BaseScreen::init() {
    if (!bw::Layer::init()) return false;
    setup_ = stepSetup();

    registerTouchListener();
    runAdCallbackLater();
    // With 0 the global keeps its value, so later steps still see the number their recipe's first
    // step set.
    if (setup_.choiseLevel > 0) ChoiseLevel = setup_.choiseLevel;
    computeScales(setup_.yOffsetFactor);
    addBackground(setup_.background);
    addMenuItem(setup_.nextDesignX);
    TouchStatus(false);
    runAction(bw::CallFunc::create([this] { ToolEntry(); }));
    addTable(setup_.table, setup_.tableHeight);
    scheduleCheck();
    registerKeyListener();
    addHintHands(setup_.handZOrder);
    TouchOff(1);
    addSprites();
    if (setup_.firstHint && hintHands[2]) {
        auto hint = setup_.firstHint;
        hintHands[2]->runAction(
            bw::Sequence::create(bw::DelayTime::create(1.0f), bw::CallFunc::create(hint), nullptr));
    }
    return true;
}

void BaseScreen::registerTouchListener() {
    touchListener = bw::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesEnded(t, e); };
    // A touch the system takes away ends the gesture as a release would:
    // nothing stays held.
    touchListener->onTouchesCancelled = touchListener->onTouchesEnded;
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void BaseScreen::registerKeyListener() {
    auto* keys = bw::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](bw::KeyCode key, bw::Event* e) { onKeyReleased(key, e); };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void BaseScreen::runAdCallbackLater() {
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::CallFunc::create([this] { onAdCallback(); }),
                                   nullptr));
}

// isAdActive is read when the delay ends, not at set-up. The banner call goes out before the
// interstitial one.
void BaseScreen::onAdCallback() {
    if (!isAdActive) return;
    if (setup_.banner == BannerCall::kShow) AdmobHelper::showAd();
    if (setup_.banner == BannerCall::kHide) AdmobHelper::hideAd();
    if (setup_.interstitial == InterstitialCall::kSecond) AdmobHelper::loadChartBoost();
    if (setup_.interstitial == InterstitialCall::kFirst) AdmobHelper::loadAdmob();
}

void BaseScreen::computeScales(float yOffsetFactor) {
    const DesignScales scales = designScalesFor(visibleSize);
    scaleX = scales.x;
    scaleY = scales.y;
    scaleMin = scales.min;
    // The offset shifts table points by a share of the height that uniform scaling leaves over.
    // With scaleY 1.875, scaleMin 1.40625 and factor 100 it is 46.875, so T(0, 200) has y 281.25 +
    // 46.875 = 328.125. Equal scales give 0.
    yOffset = static_cast<float>((double(scaleY) - double(scaleMin)) * double(yOffsetFactor));
}

void BaseScreen::addBackground(const std::string& file) { bgSprite = addStretched(file, 512); }

void BaseScreen::addTable(const std::string& file, float designHeight) { tableSprite = addStretched(file, designHeight); }

// Returns nullptr when no sprite could be made, which is why the users of bgSprite test it first.
bw::Sprite* BaseScreen::addStretched(const std::string& file, float designY) {
    auto* sprite = bw::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(S(384, designY));
    sprite->setScale(scaleX, scaleY);
    addChild(sprite, 0);
    return sprite;
}

void BaseScreen::scheduleCheck() {
    schedule([this](float) { checkSchedule(); }, "checkSchedule");
}

void BaseScreen::addHintHands(int zOrder) {
    for (int i = 0; i < kHintHandCount; ++i) {
        hintHands[i] = bw::Sprite::create("Indication_Hand.png");
        // Hands 0 to 5 are drawn at 0.7 of the screen scales, the last one at full size.
        const float factor = i < kHintHandCount - 1 ? 0.7f : 1.0f;
        hintHands[i]->setScale(factor * scaleX, factor * scaleY);
        addChild(hintHands[i], zOrder);
        hintHands[i]->setVisible(false);
    }
}

void BaseScreen::TouchStatus(bool on) {
    // Only switching on can be refused; switching off goes through even under a pop-up.
    if (on && hasOpenPopup()) return;
    switchInput(on);
}

void BaseScreen::switchInput(bool on) {
    if (touchListener) touchListener->setEnabled(on);
    if (menu) menu->setEnabled(on);
}

// Looks at direct children only, so a pop-up nested deeper would not hold input.
bool BaseScreen::hasOpenPopup() const {
    for (bw::Node* child : getChildren()) {
        auto* popup = dynamic_cast<PopupLayer*>(child);
        if (popup && popup->holdsOpenerInput()) return true;
    }
    return false;
}

// Calls overlap without cancelling each other. If the background is not stopped, TouchOff(3)
// followed a second later by TouchOff(1) enables the listener and menu at 2 s, but the first delay
// on bgSprite keeps touchPrologue() false until 3 s.
void BaseScreen::TouchOff(int seconds) {
    TouchStatus(false);
    const float wait = static_cast<float>(seconds);
    if (bgSprite && pauseStopsBackground()) bgSprite->stopAllActions();
    if (bgSprite) bgSprite->runAction(bw::DelayTime::create(wait));
    runAction(bw::Sequence::create(bw::DelayTime::create(wait), bw::CallFunc::create([this] { TouchStatus(true); }),
                                   nullptr));
}

void BaseScreen::checkSchedule() {
    if (RingIndex == 20) {
        // Cleared before the switch, so one 20 makes one attempt rather than one at every poll.
        RingIndex = 0;
        TouchStatus(true);
    }
}

bool BaseScreen::touchPrologue(const std::vector<bw::Touch*>& touches) {
    if (touches.empty()) return false;
    const bw::Vec2 gl = bw::Director::getInstance()->convertToGL(touches.front()->getLocationInView());
    // Stored before the guard is tested, so touchPoint follows the finger even when the result is
    // false.
    touchPoint = convertToWorldSpace(gl);
    return !(bgSprite && bgSprite->getNumberOfRunningActions() > 0);
}

void BaseScreen::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) { touchPrologue(touches); }

void BaseScreen::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) { touchPrologue(touches); }

void BaseScreen::onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!touchPrologue(touches)) return;
    logTouchEnded();
}

void BaseScreen::logTouchEnded() const {
    logPoint(setup_.touchPointLog, touchPoint);
    logPoint(setup_.tempPointLog, tempPoint);
}

// The key code is ignored: any released key asks for the alert. TouchStatus(false) disables the
// menu, so a second key stops at the first test.
void BaseScreen::onKeyReleased(bw::KeyCode, bw::Event*) {
    if (!menu || !menu->isEnabled() || hasOpenPopup()) return;
    TapSound();
    TouchStatus(false);
    AlertIndexEx = 51;
    if (auto* alert = RingAlertExtra::create()) addChild(alert, kPopupZOrder);
}
