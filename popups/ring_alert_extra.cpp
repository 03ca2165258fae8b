/*
 * Shows a modal alert over a dimmed backdrop and turns taps on its sprites into closing, leaving,
 * rating or opening a web page. init copies the selector AlertIndexEx into kind_ and builds the
 * matching board; a single touch listener then converts the tap to board coordinates and hands it
 * to the handler for that kind. AlertIndexEx is shared state: once it differs from kind_, taps are
 * ignored. Exit choices that close do so through a 0.25 s timer, while the social alert closes at
 * the end of its shrinking animation; both end in finishClose.
 */
#include "popups/ring_alert_extra.h"

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/fade.h"
#include "engine/actions/instant.h"
#include "engine/actions/repeat.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/application.h"
#include "engine/scene/sprite.h"

#ifndef BW_STORE_PAGE
// The guards let the build supply each page address; a definition made earlier takes precedence
// over the one here.
#define BW_STORE_PAGE ""
#endif
#ifndef BW_SOCIAL_PAGE
#define BW_SOCIAL_PAGE ""
#endif
#ifndef BW_TWITTER_PAGE
#define BW_TWITTER_PAGE ""
#endif
#ifndef BW_YOUTUBE_PAGE
#define BW_YOUTUBE_PAGE ""
#endif
#ifndef BW_PRIVACY_PAGE
#define BW_PRIVACY_PAGE ""
#endif

namespace {

// A null button is never hit. onExitTouch relies on this, because the title variant creates no
// rateButton yet still reaches that test. The bounding box is in the parent's coordinates, so the
// point must be in the board's space, not the screen's.
bool hits(bw::Sprite* button, const bw::Vec2& boardPoint) {
    return button && button->getBoundingBox().containsPoint(boardPoint);
}

}  // namespace

RingAlertExtra* RingAlertExtra::create() { return bw::createAutoreleased<RingAlertExtra>(); }

// The codes are 8 plus the index in socialButtons, so this order must match the file list in
// buildSocialAlert: index 3, the privacy button, gives code 11.
const char* RingAlertExtra::socialPage(int code) {
    switch (code) {
        case 8: return BW_SOCIAL_PAGE;
        case 9: return BW_TWITTER_PAGE;
        case 10: return BW_YOUTUBE_PAGE;
        case 11: return BW_PRIVACY_PAGE;
        default: return "";
    }
}

bool RingAlertExtra::init() {
    if (!bw::Layer::init()) return false;
    addTouchListener([this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesBegan(t, e); },
                     [](const std::vector<bw::Touch*>&, bw::Event*) {},
                     [](const std::vector<bw::Touch*>&, bw::Event*) {});
    computeScales();

    alertBackdrop = bw::Sprite::create("black_screen.png");
    alertBackdrop->setPosition(S(384, 512));
    alertBackdrop->setScale(scaleX, scaleY);
    alertBackdrop->setOpacity(180);
    addChild(alertBackdrop, 0);

    // Kept as a copy because AlertIndexEx changes while the alert is still alive; onTouchesBegan
    // compares the two.
    kind_ = AlertIndexEx;
    if (kind_ == kExitAlert) {
        buildExitAlert();
    } else if (kind_ == kSocialAlert) {
        buildSocialAlert();
    } else {
        // Nothing to show: close at once rather than leave a dark screen.
        bw::log("RingAlertExtra: no alert for selector %d", kind_);
        finishClose();
    }
    return true;
}

// x and y are in the board's own unscaled space, since the button becomes its child and scales
// with it. alertBoard must exist before the call.
bw::Sprite* RingAlertExtra::addButton(const char* file, float x, float y) {
    auto* button = bw::Sprite::create(file);
    button->setPosition(x, y);
    alertBoard->addChild(button);
    return button;
}

void RingAlertExtra::buildExitAlert() {
    bw::log("ex-init1");
    // The variant is fixed here; a later change of indexScene does not turn a
    // title alert into an in-game one.
    titleVariant_ = indexScene == 0;
    alertBoard = bw::Sprite::create(titleVariant_ ? "Alert_Exit2.png" : "Alert_Exit.png");
    alertBoard->setPosition(S(384, 512));
    alertBoard->setScale(scaleMin);
    addChild(alertBoard, 0);
    bw::log("ex-init2");
    addMenuItem();
}

// Needs the board, so buildExitAlert calls it last. In both variants closeButton dismisses the
// alert and leaveButton leaves the current screen, which lets onExitTouch share its tests between
// them.
void RingAlertExtra::addMenuItem() {
    if (kind_ != kExitAlert || !alertBoard) return;
    if (titleVariant_) {
        leaveButton = addButton("BT_Yes.png", 166, 100);
        closeButton = addButton("BT_No.png", 326, 100);
    } else {
        closeButton = addButton("BT_Exit_Close.png", 482, 372);
        leaveButton = addButton("BT_Exit_No_now.png", 151, 100);
        rateButton = addButton("BT_Exit_Rateus.png", 341, 100);
    }
    // A short pulse: with scaleMin 0.5 the board grows to 0.55 and returns to 0.5. Unlike the
    // social alert, the exit alert accepts taps while this runs.
    alertBoard->runAction(bw::Sequence::create(bw::ScaleTo::create(0.2f, 1.1f * scaleMin),
                                               bw::ScaleTo::create(0.2f, scaleMin), bw::DelayTime::create(0.5f),
                                               nullptr));
}

void RingAlertExtra::buildSocialAlert() {
    playEffectOnce("popup_open.mp3");
    alertBoard = bw::Sprite::create("social_media_alert.png");
    alertBoard->setPosition(S(384, 512));
    // Starts invisible; the sequence at the end of this method scales it up.
    alertBoard->setScale(0);
    addChild(alertBoard);

    const char* files[kSocialButtonCount] = {"BT_facebook.png", "BT_twitter.png", "BT_youtube.png", "privacy.png"};
    const float xs[kSocialButtonCount] = {126, 246, 366, 246};
    const float ys[kSocialButtonCount] = {140, 140, 140, 60};
    for (int i = 0; i < kSocialButtonCount; ++i) socialButtons[i] = addButton(files[i], xs[i], ys[i]);

    // The blinking highlight is a child of the privacy button, centred on it by half its size. Its
    // endless action runs on the highlight itself, so it does not count among the board's running
    // actions, which onSocialTouch requires to be zero.
    auto* privacy = socialButtons[3];
    auto* highlight = bw::Sprite::create("privacy1.png");
    highlight->setPosition(privacy->getContentSize().width / 2, privacy->getContentSize().height / 2);
    highlight->setVisible(false);
    privacy->addChild(highlight);
    highlight->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::DelayTime::create(0.2f), bw::Show::create(), bw::DelayTime::create(0.2f), bw::Hide::create(), nullptr)));

    closeButton = addButton("BT_Close.png", 482, 372);

    // Lasts 0.2 + 0.5 + 0.3 + 0.3 = 1.3 s, and until it ends onSocialTouch drops every tap.
    alertBoard->runAction(bw::Sequence::create(
        bw::DelayTime::create(0.2f), bw::ScaleTo::create(0.5f, scaleMin, 0.95f * scaleMin),
        bw::ScaleTo::create(0.3f, 0.95f * scaleMin, scaleMin), bw::ScaleTo::create(0.3f, scaleMin), nullptr));
}

void RingAlertExtra::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (touches.empty() || !alertBoard) return;
    // Answers only while the selector still holds this alert's kind.
    if (AlertIndexEx != kind_) return;
    // Undoes the board's position and scale, so the tap can be compared with the button positions
    // given to addButton.
    bw::Vec2 boardPoint = alertBoard->convertToNodeSpace(touches.front()->getLocation());
    if (kind_ == kExitAlert) onExitTouch(boardPoint);
    if (kind_ == kSocialAlert) onSocialTouch(boardPoint);
}

void RingAlertExtra::scheduleClose() {
    scheduleOnce([this](float dt) { someDelayToSet(dt); }, 0.25f, "someDelayToSet");
}

void RingAlertExtra::onExitTouch(const bw::Vec2& p) {
    // Tested in this order; the first hit acts.
    if (hits(closeButton, p)) {
        TapSound();
        scheduleClose();
        // From now on the alert ignores every touch.
        AlertIndexEx = 0;
    } else if (hits(leaveButton, p)) {
        AlertIndexEx = 0;
        // Effects are stopped before TapSound, so that a sound it starts is not cut off.
        bw::AudioEngine::getInstance()->stopAllEffects();
        TapSound();
        if (titleVariant_) {
            // Reads and clears the flag in one step, so one true value leads to one interstitial
            // request; a later tap that finds it false ends the director instead.
            if (isAvail.exchange(false)) {
                // The Java side shows its interstitial and ends the app.
                AdmobHelper::setValueForCheckScreen("closeApp");
                AdmobHelper::loadAdmob();
            } else {
                bw::Director::getInstance()->end();
            }
            return;
        }
        // Moves the alert out of sight at once, while the layer itself stays until the timer
        // closes it 0.25 s later.
        setPosition(50000, 50000);
        scheduleClose();
        ScreenManager::onLevelSelect();
    } else if (hits(rateButton, p)) {
        // Rating leaves both the alert and AlertIndexEx as they are, so the other buttons still
        // answer afterwards.
        TapSound();
        AdmobHelper::showMoreApps(BW_STORE_PAGE);
    }
}

void RingAlertExtra::onSocialTouch(const bw::Vec2& p) {
    // Not during the pop-in, nor once the close has begun.
    if (alertBoard->getNumberOfRunningActions() > 0) return;
    if (hits(closeButton, p) && closeButton->isVisible()) {
        TapSound();
        TouchStatus(false);
        // The close takes 0.4 + 0.5 + 0.5 + 0.5 = 1.9 s. It runs on the board, so the
        // running-action test above rejects a second tap in the meantime.
        alertBoard->runAction(bw::Sequence::create(
            bw::DelayTime::create(0.4f), bw::ScaleTo::create(0.5f, 0.95f * scaleMin, scaleMin),
            bw::ScaleTo::create(0.5f, scaleMin, 0.95f * scaleMin), bw::Hide::create(), bw::FadeTo::create(0.5f, 0),
            bw::CallFunc::create([this] { closeRingAlertDelay(1); }), nullptr));
        closeButton->runAction(
            bw::Sequence::create(bw::ScaleTo::create(0.2f, 0.92f), bw::ScaleTo::create(0.2f, 1.0f), nullptr));
        return;
    }
    for (int i = 0; i < kSocialButtonCount; ++i) {
        if (!hits(socialButtons[i], p)) continue;
        TapSound();
        TouchStatus(false);
        const int code = 8 + i;
        // The page opens 0.5 s after the tap, once touch has been switched back on. The alert
        // stays open, as only code 1 closes it.
        socialButtons[i]->runAction(bw::Sequence::create(
            bw::ScaleTo::create(0.2f, 0.9f), bw::ScaleTo::create(0.2f, 1.0f), bw::DelayTime::create(0.1f),
            bw::CallFunc::create([this] { TouchStatus(true); }),
            bw::CallFunc::create([this, code] { closeRingAlertDelay(code); }), nullptr));
        return;
    }
}

void RingAlertExtra::someDelayToSet(float) { finishClose(); }

void RingAlertExtra::closeRingAlertDelay(int code) {
    if (code == 1) {
        finishClose();
        return;
    }
    const char* page = socialPage(code);
    // A code without a page stops here, before anything is passed to openURL.
    if (!*page) return;
    if (auto* application = bw::Application::getInstance()) {
        application->openURL(page);
    } else {
        bw::log("RingAlertExtra: no application to open %s", page);
    }
}
