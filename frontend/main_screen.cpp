/*
 * Runs the title: it builds the picture, turns taps into delayed actions and opens alerts above
 * itself. init() sets up scales, input and sprites, then starts the more-games list, the poster or
 * interstitial, and the new-game request. A touch goes through touchPrologue(), which must accept
 * it, and is then tested against the button sprites; most actions wait in later() so that the
 * tap's animation can be seen. Globals such as AlertIndexEx, RingIndex and isSplash carry state
 * between this scene, its alerts and the web answers, and checkSchedule() polls two of them to
 * switch input back on.
 */
#include "frontend/main_screen.h"

#include "app/admob_helper.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/more_games_opener.h"
#include "common/motion_helpers.h"
#include "common/particle_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/fade.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/sequence.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "popups/ring_alert.h"
#include "popups/ring_alert_extra.h"
#include "popups/ring_alert_more_game.h"

namespace {

constexpr const char* kSoundOnImage = "MS_BT_Sound.png";
constexpr const char* kMuteImage = "MS_BT_Mute.png";

// Four 0.3 s turns: to 8 degrees, 0, -8, 0 (clockwise positive).
bw::Action* infoRocking() {
    // The last turn ends at 0, where the first one starts, so the 1.2 s loop closes without a
    // jump.
    return bw::RepeatForever::create(bw::Sequence::create(bw::RotateTo::create(0.3f, 8), bw::RotateTo::create(0.3f, 0),
                                                          bw::RotateTo::create(0.3f, -8), bw::RotateTo::create(0.3f, 0),
                                                          nullptr));
}

}  // namespace

bw::Scene* MainScreen::createScene() { return createSceneWith<MainScreen>(); }

MainScreen* MainScreen::create() { return createLayer<MainScreen>(); }

// The order matters: scales come before anything that is placed, TouchOff(2) before
// ForMoreAlert(), which counts on it to restore input, and newGameIconPos before
// requestNewGameIconWeb(), which puts the frame there.
bool MainScreen::init() {
    if (!bw::Layer::init()) return false;
    registerTouchListener();
    if (isAdActive) AdmobHelper::hideAd();
    computeScales(0);
    addMenuItem();
    addBackground("MS_splash_bg.png");
    TouchStatus(true);
    addTable("MS_splash_table.png", 265);
    // The title's own poll, which also watches the poster.
    schedule([this](float) { checkSchedule(); }, "checkSchedule");
    registerKeyListener();
    TouchOff(2);
    addSprites();
    ForMoreAlert();
    newGameIconPos = bw::Vec2(80 * scaleX, 310 * scaleY);
    posterOrInterstitial();
    requestNewGameIconWeb();
    return true;
}

void MainScreen::addMenuItem() {
    // Parked far above the screen: never seen, never touched.
    BaseScreen::addMenuItem(710, kParkedDesignY, kMenuZOrder);
    // The button starts transparent and fades in after 2 s, while the rocking runs beside the fade
    // as a separate action.
    infoButton = bw::MenuItemImage::create("BT_info.png", "BT_info.png", [this](bw::Ref* s) { onSocial(s); });
    infoButton->setPosition(S(710, 950));
    infoButton->setScale(scaleMin);
    infoButton->setOpacity(0);
    infoButton->runAction(infoRocking());
    infoButton->runAction(bw::Sequence::create(bw::DelayTime::create(2), bw::FadeTo::create(0.5f, 255), nullptr));
    menu->addChild(infoButton);
}

void MainScreen::addSprites() {
    // Stretched sprites follow the screen on both axes like the background; the others take the
    // smaller uniform scale and keep their proportions.
    auto place = [this](const char* image, const bw::Vec2& at, bool stretched) {
        auto* sprite = bw::Sprite::create(image);
        sprite->setPosition(at);
        if (stretched) {
            sprite->setScale(scaleX, scaleY);
        } else {
            sprite->setScale(scaleMin);
        }
        addChild(sprite, 0);
        return sprite;
    };
    auto wobble = [this](bw::Sprite* dish) {
        // 0 or 1 s between wobbles, drawn once per dish.
        const float pause = float(bw::randomInt(0, 0x7fffffff) % 2);
        // The action runs on the dish itself, so the captured pointer is valid whenever the
        // call-back fires.
        dish->runAction(bw::RepeatForever::create(
            bw::Sequence::create(bw::DelayTime::create(pause), bw::CallFunc::create([dish] { JallyEffet(dish); }), nullptr)));
    };

    // After the first round the swing from 10 back to -10 covers 20 degrees in 1.2 s, twice the
    // speed of the other two turns; a full round takes 3.6 s.
    titleSprite = place("MS_title.png", S(366.05423f, 783.470947f), true);
    titleSprite->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::RotateTo::create(1.2f, -10), bw::RotateTo::create(1.2f, 0), bw::RotateTo::create(1.2f, 10), nullptr)));
    dishSprites[0] = place("MS_splash_table_food1.png", S(613, 424), true);

    // welcomePlayed is more than a sound flag: until it is set at 0.5 s, checkSchedule() holds
    // back the poster's input switch and tapNewGameIcon() ignores taps.
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::CallFunc::create([this] {
                                       playEffectOnce("welcome_splash.mp3");
                                       welcomePlayed = true;
                                   }),
                                   nullptr));

    dishSprites[1] = place("MS_splash_table_food2.png", S(164, 393), true);
    dishSprites[2] = place("MS_splash_table_food3.png", S(438, 186), true);
    for (bw::Sprite* dish : dishSprites) wobble(dish);

    playButton = place("MS_play.png", S(388.991821f, 509.004913f), false);
    const bw::Size play = playButton->getContentSize();
    // The overlay is a child of the button, so it is centred in the button's own size and rocks
    // and slides with it.
    playOverlay = bw::Sprite::create("MS_play1.png");
    playOverlay->setPosition(bw::Vec2(play.width / 2, play.height / 2));
    playButton->addChild(playOverlay, 0);
    playButton->runAction(bw::RepeatForever::create(
        bw::Sequence::create(bw::RotateTo::create(0.5f, -10), bw::RotateTo::create(0.5f, 10), nullptr)));
    // Each button gets the exit effect before the entry effect, both with the same number; keep
    // the pairs matched and in this order.
    CommonExitEffect(playButton, 3);
    CommonEntryEffect(playButton, 3);

    rateButton = place("MS_BT_Splash_Rateus.png", S(384, 146.765633f), false);
    CommonExitEffect(rateButton, 3);
    moreGamesButton = place("MS_BT_More_Game.png", S(68.519218f, 157.74757f), false);
    CommonExitEffect(moreGamesButton, 1);
    soundToggle = place(kSoundOnImage, S(709.464355f, 154.752491f), false);
    CommonExitEffect(soundToggle, 2);
    CommonEntryEffect(rateButton, 3);
    CommonEntryEffect(moreGamesButton, 1);
    CommonEntryEffect(soundToggle, 2);

    // The title never starts the music; the loading scene has.
    if (!bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound)) {
        bw::AudioEngine::getInstance()->pauseBackgroundMusic();
        soundToggle->setTexture(kMuteImage);
    }
}

// Offline it returns before input is switched off, so nothing has to be restored.
void MainScreen::ForMoreAlert() {
    if (!AdmobHelper::isInternetConnected()) return;
    // Input comes back with the set-up's TouchOff(2).
    TouchStatus(false);
    auto* list = addMoreGamesList(this);
    if (!list) return;
    // Neither visible nor touchable: it loads the list and its icons.
    list->setPosition(50000, 6000);
    list->setScale(0);
    list->setHoldsOpenerInput(false);
}

// The global flag flips on each visit: true asks for the interstitial, false takes the poster's
// turn. The flip comes before the connection test, so an offline visit still uses up the poster's
// turn.
void MainScreen::posterOrInterstitial() {
    if (isLoadChartBoost) {
        isLoadChartBoost = false;
        AdmobHelper::loadChartBoost();
        return;
    }
    isLoadChartBoost = true;
    if (!AdmobHelper::isInternetConnected()) return;
    // onIconAnswer() applies a downloaded icon only while isSplash is true; a tap on Play clears
    // it.
    isSplash = true;
    AlertIndex = 201;
    // The input stays on: the touch handler ignores touches while it is here.
    if (auto* poster = RingAlert::create()) {
        poster->setHoldsOpenerInput(false);
        addChild(poster, kPosterZOrder, kPosterTag);
    }
}

// Both signals are consumed as they are handled, RingIndex back to 0 and isWebPosterLoaded from 2
// to 3, so each switches input on once. A poster that is ready at 0.2 s still waits for the
// welcome at 0.5 s.
void MainScreen::checkSchedule() {
    if (RingIndex == 20) {
        RingIndex = 0;
        TouchStatus(true);
    }
    if (isWebPosterLoaded == 2 && welcomePlayed) {
        isWebPosterLoaded = 3;
        TouchStatus(true);
    }
}

// The wait is an action of this layer and ends with it, so call-backs may capture `this`. Calls do
// not replace each other; two waits run side by side.
void MainScreen::later(float seconds, std::function<void()> then) {
    runAction(bw::Sequence::create(bw::DelayTime::create(seconds), bw::CallFunc::create(std::move(then)), nullptr));
}

void MainScreen::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!touchPrologue(touches)) return;
    if (getChildByTag(kPosterTag)) return;
    tapButtons();
    tapNewGameIcon();
}

bool MainScreen::tapButtons() {
    // The buttons are direct children of the layer, so their boxes and touchPoint can be compared
    // directly. The box is upright around the rotated sprite, so Play's target changes a little as
    // it rocks.
    auto hit = [this](bw::Sprite* button) { return button && button->getBoundingBox().containsPoint(touchPoint); };
    if (hit(playButton)) {
        isSplash = false;
        JallyEffet(playButton);
        // The pause far outlasts the 2 s of kPlayDelay, so no second tap gets in before the scene
        // changes.
        TouchOff(50);
        // Its sound is the particle's.
        SetParticl(this, "fW_Yellow.plist", playButton->getPosition());
        later(kPlayDelay, [] { ScreenManager::onLevelSelect(); });
        return true;
    }
    if (hit(rateButton)) {
        JallyEffet(rateButton);
        TapSound();
        TouchOff(1);
        later(1, [] { AdmobHelper::showMoreApps(BW_STORE_PAGE); });
        return true;
    }
    if (hit(moreGamesButton)) {
        JallyEffet(moreGamesButton);
        // There is no tap sound here because openMoreGames() plays it half a second later.
        TouchOff(0);
        later(0.5f, [this] { openMoreGames(); });
        return true;
    }
    if (hit(soundToggle)) {
        JallyEffet(soundToggle);
        TouchOff(1);
        // The sound is asked for before the toggle, while the stored setting still has its old
        // value.
        TapSound();
        toggleSound();
        return true;
    }
    return false;
}

// The stored setting, the music and the button image change together;
// LoadingScreen::SoundChecking() reads the same setting on its next visit.
void MainScreen::toggleSound() {
    auto* store = bw::UserDefault::getInstance();
    auto* audio = bw::AudioEngine::getInstance();
    if (store->getBoolForKey(settings::kIsSound)) {
        store->setBoolForKey(settings::kIsSound, false);
        audio->pauseBackgroundMusic();
        soundToggle->setTexture(kMuteImage);
    } else {
        store->setBoolForKey(settings::kIsSound, true);
        audio->resumeBackgroundMusic();
        soundToggle->setTexture(kSoundOnImage);
    }
}

// There are three outcomes: offline, only the tap sound; without a list of at least 16 bytes or
// with the icons not all loaded, the store search; otherwise the list over this scene. Input is
// switched off for the last one alone, since the other two open nothing here.
void MainScreen::openMoreGames() {
    TapSound();
    if (!AdmobHelper::isInternetConnected()) return;
    auto* files = bw::FileUtils::getInstance();
    moreGamesFilePath = files->getWritablePath() + kMoreGamesFile;
    // Only its length counts: a shorter file holds no list.
    const bool haveList = files->getStringFromFile(moreGamesFilePath).size() >= kMinMoreGamesBytes;
    if (!haveList || isLoadedAllImageFromServer != 1) {
        AdmobHelper::showMoreApps(BW_STORE_SEARCH);
        return;
    }
    isLoadMoreGames = true;
    TouchStatus(false);
    addMoreGamesList(this);
}

void MainScreen::onSocial(bw::Ref*) {
    infoButton->runAction(scaleBounce(scaleMin, 1.05f, 0.2f));
    TapSound();
    TouchStatus(false);
    // The index is stored before create(), so it is already in place while the alert is being
    // built; the poster and the exit alert keep the same order.
    AlertIndexEx = 3;
    if (auto* alert = RingAlertExtra::create()) addChild(alert, kSocialZOrder);
}

// The social alert is added without a tag, so it has to be found by type among the children. One
// that is still attached but no longer open does not count.
bool MainScreen::socialAlertOpen() const {
    for (bw::Node* child : getChildren()) {
        auto* alert = dynamic_cast<RingAlertExtra*>(child);
        if (alert && alert->isOpen() && alert->getKind() == RingAlertExtra::kSocialAlert) return true;
    }
    return false;
}

// The prologue's result is dropped because no button acts on a move.
void MainScreen::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) { touchPrologue(touches); }

void MainScreen::onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!touchPrologue(touches)) return;
    bw::log("Vec2(%f,%f)", touchPoint.x, touchPoint.y);
}

void MainScreen::onKeyReleased(bw::KeyCode, bw::Event*) {
    // Whatever else is open or paused: only a second alert is refused.
    if (getChildByTag(kExitAlertTag) || socialAlertOpen()) return;
    AdmobHelper::isAvailAd();
    indexScene = 0;
    TapSound();
    TouchStatus(false);
    AlertIndexEx = 51;
    // The tag is what lets the check above refuse a second exit alert while this one is still a
    // child.
    if (auto* alert = RingAlertExtra::create()) addChild(alert, kPopupZOrder, kExitAlertTag);
}
