/*
 * Shows the saved photo in a frame that spins in, and renders the result to a file for sharing.
 * init() builds the frame from loadPhoto(), adds the menu and schedules the look for a cached
 * poster. More, home and rate go through press(), whose bounce ends in DelayTask() with the code
 * of the button. Share takes another path: it switches input off, renders through GenerateImage()
 * and depends on enableShare() to switch input on again, whether or not the file was written.
 */
#include "serving/last_screen.h"

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/actions/spawn.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "popups/ring_alert_more_game.h"
#include "serving/cached_poster.h"
#include "serving/photo_file.h"

namespace {

// A more-games answer shorter than this holds no usable list.
constexpr std::size_t kUsableMoreGamesAnswer = 16;

}  // namespace

bw::Scene* LastScreen::createScene() { return createSceneWith<LastScreen>(); }

LastScreen* LastScreen::create() { return createLayer<LastScreen>(); }

// Calls the init of the plain layer and not that of BaseScreen, so each part of the template that
// is wanted is set up by hand. computeScales() comes first because the positions and sizes below
// are derived from its scales.
bool LastScreen::init() {
    if (!bw::Layer::init()) return false;
    indexScene = 1;
    computeScales(0);
    AdmobHelper::hideAd();
    addBackground("MS_splash_bg.png");
    registerTouchListener();

    bw::RefPtr<bw::Texture2D> photo = loadPhoto();
    frameSprite = bw::Sprite::create("whiteFrame.png");
    frameSprite->setPosition(S(384, 512));
    frameSprite->setScale(0);
    addChild(frameSprite, 0);
    photoSprite = addPhotoToFrame(frameSprite, {384, 512}, photo.get());
    // The full turn and the growth from 0 both last 0.5 s, so the frame reaches its size just as
    // it stands upright again, 0.3 s before CallIntertial() may open the poster.
    frameSprite->runAction(bw::Spawn::create(bw::RotateBy::create(0.5f, 360),
                                             bw::ScaleTo::create(0.5f, 0.95f * scaleX, 0.95f * scaleY)));
    logoSprite = bw::Sprite::create("loading_title.png");
    // The logo is placed in the photo's own coordinates, so S() is not used. As a child of the
    // photo it spins and grows with the frame, and is hidden with the photo when there is none.
    logoSprite->setPosition(384, 750);
    logoSprite->setScale(0.9f);
    photoSprite->addChild(logoSprite);

    addMenuItem();
    scheduleOnce([this](float) { CallIntertial(); }, 0.8f, "CallIntertial");
    scheduleCheck();
    return true;
}

void LastScreen::addMenuItem() {
    // Both states of an item use the same image, so the bounce in press() is what shows the tap.
    auto makeButton = [this](const char* image, void (LastScreen::*handler)(bw::Ref*), float designX) {
        auto* item =
            bw::MenuItemImage::create(image, image, [this, handler](bw::Ref* sender) { (this->*handler)(sender); });
        item->setPosition(S(designX, 60));
        item->setScale(scaleMin);
        return item;
    };
    moreButton = makeButton("MS_BT_More_Game.png", &LastScreen::onMoreGame, 204);
    homeButton = makeButton("BT_Home.png", &LastScreen::onHome, 324);
    shareButton = makeButton("BT_Share.png", &LastScreen::onShare, 444);
    rateButton = makeButton("BT_Rate.png", &LastScreen::onRate, 564);
    menu = bw::Menu::create(homeButton, moreButton, shareButton, rateButton, nullptr);
    menu->setPosition(bw::Vec2(0, 0));
    addChild(menu, kMenuZOrder);
}

void LastScreen::CallIntertial() {
    if (lastClosedPosterIsCached()) openCachedPoster(this);
}

void LastScreen::press(bw::MenuItemImage* item, int delayTask) {
    // A running action is taken to mean that the bounce is still going, which keeps a double tap
    // from running the delayed part twice. Any other action put on these items would block their
    // taps as well.
    if (delayTask && item->getNumberOfRunningActions() > 0) return;
    TapSound();
    item->runAction(scaleBounce(scaleMin, 0.9f, 0.2f, delayTask ? [this, delayTask] { DelayTask(delayTask); }
                                                                : std::function<void()>()));
}

void LastScreen::onMoreGame(bw::Ref*) { press(moreButton, 1); }

void LastScreen::onHome(bw::Ref*) { press(homeButton, 2); }

void LastScreen::onRate(bw::Ref*) { press(rateButton, 4); }

void LastScreen::onShare(bw::Ref*) {
    press(shareButton, 0);
    // Input must go off before GenerateImage(): when nothing can be rendered, that call switches
    // it on again before it returns, and the opposite order would leave it off.
    TouchStatus(false);
    GenerateImage();
}

void LastScreen::DelayTask(int code) {
    switch (code) {
        case 1: {
            if (!AdmobHelper::isInternetConnected()) return;
            const auto answer = bw::FileUtils::getInstance()->getDataFromFile(
                bw::FileUtils::getInstance()->getWritablePath() + "moregame.json");
            // Only the length is checked, not the content: an answer of 15 bytes or a missing file
            // leads to the store search, one of 16 bytes opens the list.
            if (answer.size() >= kUsableMoreGamesAnswer) {
                TouchStatus(false);
                AlertIndex_MoreGame = 200;
                if (auto* list = RingAlert_MoreGame::create()) addChild(list, kPopupZOrder, kMoreGamesTag);
            } else {
                AdmobHelper::showMoreApps(BW_STORE_SEARCH);
            }
            return;
        }
        case 2:
            // Stops further taps on the buttons while the change to the level selection is under
            // way.
            menu->setEnabled(false);
            ScreenManager::onLevelSelect();
            return;
        case 4: AdmobHelper::showMoreApps(BW_STORE_PAGE); return;
        default: return;
    }
}

void LastScreen::GenerateImage() {
    menu->setVisible(false);
    // The file is written after this method has returned, so the callback holds a counted
    // reference that keeps the screen alive until enableShare() has run. The menu is hidden only
    // during the drawing itself.
    const bool queued = renderSceneToPhoto(getParent(), [self = bw::RefPtr<LastScreen>(this)](bool saved) { self->enableShare(saved); });
    menu->setVisible(true);
    // Without a queued picture the callback never comes, so input is given back from here.
    if (!queued) enableShare(false);
}

void LastScreen::enableShare(bool saved) {
    TouchStatus(true);
    if (saved) {
        AdmobHelper::ShareImageJNI();
    } else {
        bw::log("LastScreen: the picture was not saved, nothing to share");
    }
}

void LastScreen::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    touchPrologue(touches);
    bw::log("End: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
}

void LastScreen::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) {
    touchPrologue(touches);
    bw::log("Move: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
    // The point is converted into the frame's own coordinates, which takes its current rotation
    // and scale into account.
    const bw::Vec2 inFrame = frameSprite ? frameSprite->convertToNodeSpace(touchPoint) : touchPoint;
    bw::log("node: X= %f  and  Y=%f", inFrame.x, inFrame.y);
}

void LastScreen::onTouchesEnded(const std::vector<bw::Touch*>&, bw::Event*) {}
