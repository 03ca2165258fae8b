/*
 * Shows a timed bar and hands over to the title when it is full. init() works out the scales
 * before anything is placed, switches input on and then pauses it for the start, and addSprites()
 * builds the picture and starts its actions. The bar's action sequence ends in onBarFilled(),
 * which asks ScreenManager for the title, so stopping the bar's actions early would leave the
 * player in this scene.
 */
#include "frontend/loading_screen.h"

#include "app/admob_helper.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/screen_manager.h"
#include "common/sprite_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/progress.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/progress_timer.h"

bw::Scene* LoadingScreen::createScene() { return createSceneWith<LoadingScreen>(); }

LoadingScreen* LoadingScreen::create() { return createLayer<LoadingScreen>(); }

bool LoadingScreen::init() {
    if (!bw::Layer::init()) return false;
    registerTouchListener();
    if (isAdActive) AdmobHelper::hideAd();
    computeScales(0);
    addBackground("loading_bg.png");
    TouchStatus(true);
    scheduleCheck();
    registerKeyListener();
    TouchOff(1);
    addSprites();
    SoundChecking();
    return true;
}

void LoadingScreen::addSprites() {
    titleSprite = bw::Sprite::create("loading_title.png");
    titleSprite->setPosition(S(384, 699.691162f));
    titleSprite->setScale(scaleX, scaleY);
    addChild(titleSprite, 0);
    // One wobble a second.
    titleSprite->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::ScaleTo::create(0.2f, 1.1f * scaleX, scaleY), bw::ScaleTo::create(0.2f, scaleX, 1.1f * scaleY),
        bw::ScaleTo::create(0.2f, 1.1f * scaleX, 1.1f * scaleY), bw::ScaleTo::create(0.2f, 1.1f * scaleX, scaleY),
        bw::ScaleTo::create(0.2f, scaleX, scaleY), nullptr)));

    // The rays are a child of the title, so their centre is given in the title's own unscaled size
    // and they share its wobble; order -1 draws them behind it.
    const bw::Size title = titleSprite->getContentSize();
    raysSprite = CreatSprite(titleSprite, "loading_rays.png", bw::Vec2(title.width / 2, title.height / 2), -1);
    raysSprite->runAction(bw::RepeatForever::create(bw::RotateBy::create(3, 360)));

    barBackSprite = bw::Sprite::create("loading_bar_back.png");
    barBackSprite->setPosition(S(410.955627f, 307.336823f));
    barBackSprite->setScale(scaleX, scaleY);
    addChild(barBackSprite, 0);

    // Far off screen: it only lends its image to the bar.
    bw::Sprite* fill = CreatSprite(this, "loadnig_line_inside.png", bw::Vec2(10000, 500000), 1);
    loadingBar = bw::ProgressTimer::create(fill);
    loadingBar->setType(bw::ProgressTimer::Type::kBar);
    loadingBar->setAnchorPoint(bw::Vec2(0, 0.5f));
    // A midpoint x of 0 with a change rate of (1, 0) grows the bar from its left edge in width
    // alone: at 50 percent the left half shows at full height.
    loadingBar->setMidpoint(bw::Vec2(0, 0));
    loadingBar->setBarChangeRate(bw::Vec2(1, 0));
    loadingBar->setPosition(1.400955f, 23);
    loadingBar->setPercentage(0);
    barBackSprite->addChild(loadingBar, 0);
    // The percentage climbs by 100 / 8 = 12.5 a second, and the call-back follows in the same
    // sequence, so it cannot run before the bar is full.
    loadingBar->runAction(bw::Sequence::create(bw::ProgressTo::create(kFillSeconds, 100),
                                               bw::CallFunc::create([this] { onBarFilled(); }), nullptr));
}

void LoadingScreen::onBarFilled() { ScreenManager::OnMainScreen(); }

void LoadingScreen::SoundChecking() {
    auto* audio = bw::AudioEngine::getInstance();
    if (bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound)) {
        // Music that is already playing is left alone, so coming back here neither restarts the
        // track nor sets its volume again.
        if (audio->isBackgroundMusicPlaying()) return;
        audio->playBackgroundMusic("bg.mp3", true);
        audio->setBackgroundMusicVolume(kMusicVolume);
    } else {
        audio->pauseBackgroundMusic();
    }
}

void LoadingScreen::switchInput(bool on) { bw::Director::getInstance()->getEventDispatcher()->setEnabled(on); }

void LoadingScreen::onKeyReleased(bw::KeyCode, bw::Event*) {}
