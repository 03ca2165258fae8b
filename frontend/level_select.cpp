/*
 * Builds the recipe selection screen: a sideways strip of recipe buttons, a menu with home and
 * more-games items, and touch and key listeners. A tap on a recipe stores its tag in LevelNumber,
 * plays its voice and starts a tagged wait, at whose end Next_Wait looks the recipe up again and
 * calls its route. Going back to the title stops that wait first. TouchStatus is the shared switch
 * for the touch listener, menu and strip; the scroll hint, the recipe tap and the more-games
 * opener all go through it.
 */
#include "frontend/level_select.h"

#include "app/admob_helper.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/design_space.h"
#include "common/more_games_opener.h"
#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/sequence.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

namespace {

// By tag. A recipe's first step is joined here, one line each, as its steps
// are built (e.g. &ScreenManager::onKiv_level1 for the baked egg).
const LevelSelect::Recipe kRecipes[LevelSelect::kRecipeCount] = {
    {"honey chilli egg.mp3", &ScreenManager::onKiv_level3},  // 1: Level3
    {"omelette sprout roll.mp3", &ScreenManager::onKiv_level2},  // 2: Level2
    {"masala egg curry.mp3", &ScreenManager::onKiv_level6},  // 3: Level6
    {"egg puff.mp3", &ScreenManager::onKiv_level5},  // 4: Level5
    {"egg chilli toast.mp3", &ScreenManager::onKiv_level4},  // 5: Level4
    {"baked egg.mp3", &ScreenManager::onKiv_level1},  // 6: Level1
};

LevelSelect::Recipe testRecipes[LevelSelect::kRecipeCount] = {};
bool testRoutes[LevelSelect::kRecipeCount] = {};

// Strip geometry, in design units (x by scaleX, y by scaleY, button
// heights by scaleMin).
constexpr float kStripBottom = 210;
constexpr float kStripWidth = 768;
constexpr float kStripHeight = 700;
// At scale 1 this is 5196.8 wide, so the 768 wide view can scroll by 4428.8. The last button sits
// at 384 + 5 * 896 = 4864 and so ends up 435.2 from the view's left edge, close to its middle at
// 384.
constexpr float kContainerWidth = 3148.8f + 2048;
constexpr float kContainerHeight = 768;
constexpr float kFirstButtonX = 384;
// Wider than the view (768), so no two button centres are in view together.
constexpr float kButtonSpacing = 896;
constexpr float kButtonY = 350;

constexpr int kNextWaitTag = 4104;

}  // namespace

// Tags count from 1, the tables from 0: tag 3 reads entry 2. A tag outside 1 to kRecipeCount gives
// null, which callers must check. With a test route set, the voice is copied from the real table
// on each lookup, so a test changes only where the recipe leads.
const LevelSelect::Recipe* LevelSelect::recipeFor(int tag) {
    if (tag < 1 || tag > kRecipeCount) return nullptr;
    const int i = tag - 1;
    if (testRoutes[i]) {
        testRecipes[i].voice = kRecipes[i].voice;
        return &testRecipes[i];
    }
    return &kRecipes[i];
}

// A null route takes the override away again, and recipeFor goes back to the real table.
void LevelSelect::setRouteForTests(int tag, Route route) {
    if (tag < 1 || tag > kRecipeCount) return;
    testRoutes[tag - 1] = route != nullptr;
    testRecipes[tag - 1].route = route;
}

LevelSelect::LevelSelect() : visibleSize(bw::Director::getInstance()->getVisibleSize()) {}

LevelSelect::~LevelSelect() = default;

bw::Scene* LevelSelect::createScene() {
    auto* scene = bw::Scene::create();
    // If the layer can't be created the caller still gets a scene, just an empty one.
    if (auto* layer = create(); scene && layer) scene->addChild(layer);
    return scene;
}

LevelSelect* LevelSelect::create() { return bw::createAutoreleased<LevelSelect>(); }

bool LevelSelect::init() {
    if (!bw::Layer::init()) return false;
    indexScene = 1;

    touchListener = bw::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesEnded(t, e); };
    // Takes the handler assigned just above, so it must come after it. A cancelled touch is then
    // recorded and logged like an ended one.
    touchListener->onTouchesCancelled = touchListener->onTouchesEnded;
    auto* dispatcher = bw::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);

    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::CallFunc::create([] {
                                       // Read when the half second is over, not when the screen is
                                       // built.
                                       if (!isAdActive) return;
                                       AdmobHelper::showAd();
                                       AdmobHelper::loadAdmob();
                                   }),
                                   nullptr));

    // The scales must be set before addStrip and addMenuItem, which size and place their nodes
    // with them.
    const DesignScales scales = designScalesFor(visibleSize);
    scaleX = scales.x;
    scaleY = scales.y;
    scaleMin = scales.min;

    bgSprite = bw::Sprite::create("LS_BG_selection.png");
    bgSprite->setPosition(S(384, 512));
    bgSprite->setScale(scaleX, scaleY);
    addChild(bgSprite, 0);

    tableSprite = bw::Sprite::create("scene_bg1.png");
    tableSprite->setPosition(S(384, 328.302338f));
    tableSprite->setScale(scaleX, scaleY);
    addChild(tableSprite, 0);

    addStrip();
    addMenuItem();
    SoundChecking();
    schedule([this](float) { checkSchedule(); }, "checkSchedule");

    // Until the hint has been shown kHintScrolls times, the strip runs to its right end and back
    // by itself. Touches are off from here until CallIntertial's own wait is over, kHintOutSeconds
    // + kHintBackSeconds in all.
    if (bw::UserDefault::getInstance()->getIntegerForKey(settings::kScrollTimeLevel) < kHintScrolls) {
        TouchStatus(false);
        recipeStrip->scrollToRight(kHintOutSeconds, false);
        scheduleOnce([this](float) { CallIntertial(); }, kHintOutSeconds, "CallIntertial");
    }

    // TouchStatus does not cover this listener, so a key still leaves the screen during the hint
    // or after a recipe tap.
    auto* keys = bw::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](bw::KeyCode key, bw::Event* e) { onKeyReleased(key, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void LevelSelect::addStrip() {
    recipeStrip = bw::ScrollView::create();
    recipeStrip->setDirection(bw::ScrollView::Direction::kHorizontal);
    recipeStrip->setPosition(bw::Vec2(0, kStripBottom * scaleY));
    recipeStrip->setContentSize(bw::Size(kStripWidth * scaleX, kStripHeight * scaleY));
    // The container is taller than the view (768 against 700) and is aligned at the top, so its
    // bottom lies 68 below the view's. At scale 1 a button at height 350 is therefore centred at
    // 210 - 68 + 350 = 492 on the screen.
    recipeStrip->setInnerContainerSize(bw::Size(kContainerWidth * scaleX, kContainerHeight * scaleY));
    addChild(recipeStrip, 0);
    recipeStrip->setScrollBarEnabled(false);
    recipeStrip->setBounceEnabled(true);

    for (int i = 0; i < kRecipeCount; ++i) {
        // The tag links three things: the image name, the entry in kRecipes and the level number.
        // The first button has tag 1 and uses BT_Level_1.png.
        const int tag = i + 1;
        auto* button = bw::Button::create(bw::format("BT_Level_%d.png", tag));
        button->addClickEventListener([this](bw::Ref* sender) { touchbtn1(sender); });
        button->setScale(scaleMin);
        recipeStrip->addChild(button);
        button->setTag(tag);
        // Barely grows while pressed.
        button->setZoomScale(0.001f);
        // x follows scaleX like the container's width, so the buttons stay spread over its whole
        // length on any screen shape.
        button->setPosition(bw::Vec2((kFirstButtonX + kButtonSpacing * float(i)) * scaleX, kButtonY * scaleMin));
        recipeButtons[i] = button;
    }
}

void LevelSelect::addMenuItem() {
    homeButton = bw::MenuItemImage::create("BT_Home.png", "BT_Home.png", [this](bw::Ref* s) { onMenu(s); });
    homeButton->setPosition(S(68, 960));
    homeButton->setScale(scaleMin);
    moreButton =
        bw::MenuItemImage::create("MS_BT_More_Game.png", "MS_BT_More_Game.png", [this](bw::Ref* s) { onMoreGame(s); });
    moreButton->setPosition(S(710, 950));
    moreButton->setScale(scaleMin);
    menu = bw::Menu::create(homeButton, moreButton, nullptr);
    // With the menu at the origin, the items' positions are positions in this layer.
    menu->setPosition(bw::Vec2(0, 0));
    addChild(menu, kMenuZOrder);
}

void LevelSelect::SoundChecking() {
    auto* audio = bw::AudioEngine::getInstance();
    if (bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound)) {
        // Music already playing is left alone, so coming to this screen does not start the track
        // over.
        if (!audio->isBackgroundMusicPlaying()) audio->playBackgroundMusic("bg.mp3", true);
    } else {
        audio->pauseBackgroundMusic();
    }
}

// Runs on a schedule and waits for RingIndex to become 20. Setting it back to 0 makes one such
// signal switch touches on once, not on each run.
void LevelSelect::checkSchedule() {
    if (RingIndex != 20) return;
    RingIndex = 0;
    TouchStatus(true);
}

void LevelSelect::TouchStatus(bool on) {
    if (touchListener) touchListener->setEnabled(on);
    if (menu) menu->setEnabled(on);
    if (recipeStrip) {
        // This also stops new touches on the recipe buttons: Widget::isUsableInTree refuses a
        // widget with a disabled one above it. The buttons' own flags are not changed.
        recipeStrip->setEnabled(on);
        recipeStrip->setTouchEnabled(on);
    }
}

void LevelSelect::CallIntertial() {
    auto* store = bw::UserDefault::getInstance();
    // The hint counts only when its outward run is over, not when it starts.
    store->setIntegerForKey(settings::kScrollTimeLevel, store->getIntegerForKey(settings::kScrollTimeLevel) + 1);
    recipeStrip->scrollToLeft(kHintBackSeconds, false);
    runAction(bw::Sequence::create(bw::DelayTime::create(kHintBackSeconds),
                                   bw::CallFunc::create([this] { TouchStatus(true); }), nullptr));
}

void LevelSelect::touchbtn1(bw::Ref* sender) {
    auto* button = dynamic_cast<bw::Button*>(sender);
    if (!button) return;
    // Stored first because Next_Wait reads it after the delay, when the sender is no longer at
    // hand.
    LevelNumber = button->getTag();

    tapParticle = bw::ParticleSystemQuad::create("success.plist");
    // The effect is optional: if the particle file gives no system, the tap still goes on to its
    // recipe.
    if (tapParticle) {
        const bw::Size size = button->getContentSize();
        // In the button's own space: a 200 by 100 button puts the burst at (100, 50). As a child
        // of the button it moves along with the strip.
        tapParticle->setPosition(bw::Vec2(size.width / 2, size.height / 2));
        button->addChild(tapParticle);
        // Above the rest of the scene.
        tapParticle->setGlobalZOrder(1);
    }

    // The scene is left from here: nothing switches them on again.
    TouchStatus(false);
    // TouchStatus(true) gives back the strip but not the buttons' own flags. Turning these off as
    // well keeps a second recipe tap from starting another wait, even if something switches the
    // strip on again.
    for (bw::Button* b : recipeButtons)
        if (b) b->setTouchEnabled(false);

    if (const Recipe* recipe = recipeFor(LevelNumber)) playEffectOnce(recipe->voice);
    auto* wait = bw::Sequence::create(bw::DelayTime::create(kRouteDelay), bw::CallFunc::create([this] { Next_Wait(); }),
                                      nullptr);
    // leaveToLoading finds the wait by this tag.
    wait->setTag(kNextWaitTag);
    runAction(wait);
}

// Looks the recipe up again by LevelNumber, so a test route set during the delay still counts. An
// unknown tag leads nowhere.
void LevelSelect::Next_Wait() {
    if (const Recipe* recipe = recipeFor(LevelNumber)) recipe->route();
}

void LevelSelect::onMenu(bw::Ref*) {
    TapSound();
    leaveToLoading();
}

void LevelSelect::onMoreGame(bw::Ref*) {
    TapSound();
    moreButton->runAction(scaleBounce(scaleMin, 0.9f, 0.2f));
    // The opener gets TouchStatus as a callback, so it can switch this screen's touches off and
    // on.
    moreGamesButtonAction(this, [this](bool on) { TouchStatus(on); });
}

// The key code is not looked at, so any released key leads back to the title. The menu goes off
// first so that its items take no tap on the way out.
void LevelSelect::onKeyReleased(bw::KeyCode, bw::Event*) {
    TapSound();
    bw::log("....................a");
    if (menu) menu->setEnabled(false);
    leaveToLoading();
}

void LevelSelect::leaveToLoading() {
    // A recipe tapped just before does not follow the player to the title.
    stopActionByTag(kNextWaitTag);
    ScreenManager::LoadAddToScreen();
}

// Only the first touch of the batch is used. An empty batch returns false and leaves both points
// as they were.
bool LevelSelect::recordTouch(const std::vector<bw::Touch*>& touches) {
    if (touches.empty()) return false;
    // Must run before touchPoint is overwritten below, since it keeps the point of the touch event
    // before this one.
    previousTouchPoint = convertToNodeSpace(touchPoint);
    const bw::Vec2 gl = bw::Director::getInstance()->convertToGL(touches.front()->getLocationInView());
    touchPoint = convertToWorldSpace(gl);
    return true;
}

void LevelSelect::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!recordTouch(touches)) return;
    bw::log("began: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
}

// Moves are recorded without a log line; onTouchesEnded logs the last two points.
void LevelSelect::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) { recordTouch(touches); }

void LevelSelect::onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!recordTouch(touches)) return;
    bw::log("Move: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
    bw::log("Movetemppoint: X= %f  and  Y=%f", previousTouchPoint.x, previousTouchPoint.y);
}
