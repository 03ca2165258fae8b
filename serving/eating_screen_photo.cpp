// The eating scene's photo: taken once, shown in the white frame that drops
// in at the camera tap; the frame's buttons; sharing the framed photo.
#include <functional>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/ease.h"
#include "engine/actions/move.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/application.h"
#include "engine/render/frame.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "serving/cached_poster.h"
#include "serving/eating_screen.h"
#include "serving/photo_file.h"

namespace {

constexpr float kWideFrameWidth = 1300;
constexpr float kWideFramePhotoScale = 0.235f;

}  // namespace

// Everything happens in one call and the order matters: the scene is drawn and written to the file
// first, and only then are the frame and its buttons created, so they cannot appear in their own
// photo.
void EatingScreen::CrateFrema() {
    auto* textures = bw::Director::getInstance()->getTextureCache();
    textures->removeAllTextures();
    textures->removeUnusedTextures();

    photoTexture = bw::RenderTexture::create(int(visibleSize.width), int(visibleSize.height));
    if (photoTexture) {
        photoTexture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(photoTexture, 0);
    }

    // The photo: the scene without the menu and the banner, with the logo.
    menu->setPositionY(50000);
    if (tapToEatBanner) tapToEatBanner->setVisible(false);
    bw::Sprite* logo = bw::Sprite::create("loading_title.png");
    logo->setPosition(S(384, 770));
    logo->setScale(scaleMin);
    addChild(logo, 0);
    bool saved = false;
    if (photoTexture) {
        photoTexture->begin();
        photoTexture->drawNode(this);
        photoTexture->end();
        // savePhoto() reads the picture back at once, so the drawing recorded above has to be
        // carried out here instead of at the end of the frame.
        bw::renderNow();
        saved = savePhoto(photoTexture);
    }
    // The set-up for the photo is undone once the picture is taken: the logo stays a child but
    // shrinks to nothing, and the menu returns to y 0.
    logo->setScale(0);
    menu->setPositionY(0);
    if (tapToEatBanner) tapToEatBanner->setVisible(true);

    // A failed write leaves the frame empty rather than showing an older photo.
    bw::RefPtr<bw::Texture2D> photo;
    if (saved) {
        // The frame shows what was read back from the file, so a file that cannot be decoded also
        // ends in an empty frame.
        photo = loadPhoto();
        bw::log("%s", photoFilePath().c_str());
    }

    const bw::Vec2 rest = S(382.003296f, 526.975342f);
    photoFrame = bw::Sprite::create("whiteFrame.png");
    // The frame is parked 2200 above its place. onCameraTap() moves it by exactly -kFrameLift, so
    // both must use the same constant for it to land on `rest`.
    photoFrame->setPosition(rest.x, rest.y + kFrameLift);
    addChild(photoFrame, kFrameZOrder);
    photoFrame->setScale(0.95f * scaleX, 0.95f * scaleY);
    const bw::Size frame = photoFrame->getContentSize();
    bw::Sprite* photoSprite = addPhotoToFrame(photoFrame, {frame.width / 2, frame.height / 2}, photo.get());
    // A frame image wider than 1300 shows the photo small in its middle.
    const float photoWidth = photoSprite ? photoSprite->getContentSize().width : 0;
    // photoWidth is 0 when there is no sprite, so this test also protects the pointer used below.
    // With photo and frame both 1400 wide the scale is 0.235 * (1400 / 1400) = 0.235.
    if (photoWidth > kWideFrameWidth && frame.width > 0) {
        photoSprite->setScale(kWideFramePhotoScale * (photoWidth / frame.width));
    }

    // Each row holds the address of a member, so the loop can fill the four fields. The buttons
    // form one row, 120 design units apart from 204 to 564.
    const struct {
        bw::Sprite** field;
        const char* image;
        float designX;
    } buttons[] = {
        {&frameHomeButton, "BT_Home.png", 324},
        {&rateButton, "BT_Rate.png", 564},
        {&shareButton, "BT_Share.png", 444},
        {&frameMoreButton, "MS_BT_More_Game.png", 204},
    };
    for (const auto& b : buttons) {
        *b.field = bw::Sprite::create(b.image);
        (*b.field)->setPosition(S(b.designX, 60));
        // The buttons belong to the screen and not to the frame, so they do not travel with it.
        // They stay at scale 0 until the frame has landed.
        addChild(*b.field, kFrameZOrder);
        (*b.field)->setScale(0);
    }
    // The picture is a child centred on the screen, and left visible it would draw a full-size
    // copy of the scene.
    if (photoTexture) photoTexture->setVisible(false);
}

// Two timers start together: the frame waits 0.2 s and falls for 1 s, so its buttons appear after
// 1.2 s, while the poster or interstitial is asked for after 0.8 s. The touch pause of 3 outlasts
// both.
void EatingScreen::onCameraTap() {
    cameraButton->stopAllActions();
    TapEffect(cameraButton);
    TouchOff(3);
    homeButton->setEnabled(false);
    soundButton->setEnabled(false);
    menuButton->setEnabled(false);
    playEffectOnce("camera.mp3");
    menu->setEnabled(false);
    runAction(bw::Sequence::create(bw::DelayTime::create(0.8f),
                                   bw::CallFunc::create([this] { showPosterOrInterstitial(); }), nullptr));
    if (photoFrame) {
        photoFrame->runAction(bw::Sequence::create(
            bw::DelayTime::create(0.2f), bw::EaseBackInOut::create(bw::MoveBy::create(1, {0, -kFrameLift})),
            bw::CallFunc::create([this] {
                for (bw::Sprite* button : {frameHomeButton, rateButton, shareButton, frameMoreButton})
                    if (button) button->setScale(scaleMin);
            }),
            nullptr));
    }
    // Set at the tap and not on landing, so for the first 1.2 s the frame counts as shown although
    // its buttons still have scale 0.
    isFrameShown = true;
}

// The poster needs both a cached picture and the flag; if either is absent the interstitial is
// requested instead.
void EatingScreen::showPosterOrInterstitial() {
    if (lastClosedPosterIsCached() && isLoadChartBoost) {
        openCachedPoster(this);
    } else {
        AdmobHelper::loadChartBoost();
    }
}

// The first button whose box holds the point wins, and a touch beside all of them does nothing.
// The boxes are in the coordinates of this screen, so `at` must be too.
void EatingScreen::onFrameTouch(const bw::Vec2& at) {
    for (bw::Sprite* button : {frameHomeButton, rateButton, shareButton, frameMoreButton}) {
        if (button && button->getBoundingBox().containsPoint(at)) {
            runFrameAction(button);
            return;
        }
    }
}

void EatingScreen::runFrameAction(bw::Sprite* button) {
    bw::AudioEngine::getInstance()->stopAllEffects();
    TapSound();
    button->runAction(bw::Sequence::create(bw::ScaleTo::create(0.2f, 0.95f * scaleMin),
                                           bw::ScaleTo::create(0.2f, scaleMin), nullptr));
    // Home ends the scene: its pause outlasts it.
    TouchOff(button == frameHomeButton ? 50 : 1);
    // The action is only chosen here and runs 0.5 s later, after the bounce of 0.2 + 0.2 s has
    // finished. The shorter touch pause of 1 still covers that wait, so a second tap does not
    // queue another action meanwhile.
    std::function<void()> action;
    if (button == frameHomeButton) {
        action = [] { ScreenManager::onLevelSelect(); };
    } else if (button == rateButton) {
        action = [] { AdmobHelper::showMoreApps(BW_STORE_PAGE); };
    } else if (button == shareButton) {
        action = [this] { shareScene(); };
    } else {
        action = [] {
            if (auto* application = bw::Application::getInstance()) {
                application->openURL(BW_STORE_SEARCH);
            } else {
                bw::log("EatingScreen: no application to open %s", BW_STORE_SEARCH);
            }
        };
    }
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::CallFunc::create(action), nullptr));
}

// The nodes are hidden only while renderSceneToPhoto() draws and can come back as soon as it
// returns, although the file is written later. The callback captures nothing, so it does not
// depend on this screen still existing. The shared picture replaces the dish photo in the file,
// while the frame keeps the texture it already loaded.
void EatingScreen::shareScene() {
    bw::Node* framed[] = {menu, frameMoreButton, cameraButton, rateButton, frameHomeButton, shareButton};
    for (bw::Node* node : framed)
        if (node) node->setVisible(false);
    // The Java side is asked to share only once the file is complete.
    const bool queued = renderSceneToPhoto(getParent(), [](bool saved) {
        if (saved) {
            AdmobHelper::ShareImageJNI();
        } else {
            bw::log("EatingScreen: the picture was not saved, nothing to share");
        }
    });
    if (!queued) bw::log("EatingScreen: the picture could not be rendered, nothing to share");
    for (bw::Node* node : framed)
        if (node) node->setVisible(true);
}
