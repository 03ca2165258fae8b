/*
 * Shows a web poster that moves in from off screen, in one of two kinds fixed when init reads
 * AlertIndex: a fresh one, chosen from the downloaded banner list, or a cached one, shown from the
 * last poster's saved file. A fresh answer goes through readAnswer and then useAnswer, which shows
 * the slot's file or fetches the image; onImage shows that image and, once it has settled, saves
 * it. A slot is marked cached only when its poster has been both saved and closed by the player.
 * Giving up and closing both end in finishClose.
 */
#include "popups/ring_alert.h"

#include <algorithm>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/fade.h"
#include "engine/actions/move.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "popups/poster_slots.h"
#include "popups/web_url.h"

namespace {

constexpr const char* kBannerPath = "/webservice/api/banner/55";
constexpr const char* kBannerFile = "bannerFile.json";

bool landscape() { return deviceOrientation == 1; }

bw::UserDefault* store() { return bw::UserDefault::getInstance(); }

// A cached file that cannot be read: every slot is downloaded again.
void forgetCachedPosters() {
    // Clears only the marks. The stored links and the files stay, but an unmarked slot makes
    // choosePosterSource pick a download even when its link is unchanged.
    for (int n = 1; n <= kPosterSlotCount; ++n) store()->setBoolForKey(settings::posterCachedKey(n).c_str(), false);
    store()->flush();
}

}  // namespace

RingAlert* RingAlert::create() { return bw::createAutoreleased<RingAlert>(); }

bool RingAlert::init() {
    if (!bw::Layer::init()) return false;
    computeScales();
    bw::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    // Copied once, as the global can change while the poster is up; freshPosterUp compares the
    // two.
    kind_ = AlertIndex;
    if (kind_ == kFreshPoster) {
        if (!AdmobHelper::isInternetConnected()) {
            // Nothing to show: close at once, so the opener does not wait
            // for a poster that never comes.
            bw::log("RingAlert: offline, no poster");
            giveUp(false);
        } else {
            // Built before the request, since showPoster uses the sprite and the button directly
            // when the answer or the image arrives.
            buildPoster();
            requestAnswer(kBannerPath, kBannerFile);
        }
    } else if (kind_ == kCachedPoster) {
        int slot = store()->getIntegerForKey(settings::kLastPosterWas);
        // The slot is tested first, so no settings key is made for a number outside 1 to 5.
        if (!isPosterSlot(slot) || !store()->getBoolForKey(settings::posterCachedKey(slot).c_str())) {
            giveUp(false);
        } else {
            buildPoster();
            posterSlot_ = slot;
            if (!showCachedPoster(slot)) {
                forgetCachedPosters();
                giveUp(false);
            }
        }
    } else {
        // Nothing to show: close at once, or the opener's touch guard (a
        // child tagged 102) would hold its touches for ever.
        bw::log("RingAlert: no poster for selector %d", kind_);
        giveUp(false);
    }
    addMenuItem();
    // True even after giving up: the opener still gets a layer to add, and that layer takes itself
    // out on the next frame.
    return true;
}

bw::Vec2 RingAlert::parkingPlace() const { return landscape() ? S(512, -1500) : S(384, -1500); }

// The poster overshoots the middle, drops below it and settles: in landscape y runs 414, 354, 384,
// thirty units to either side, and in portrait forty. Closing reuses the first two points before
// the move back to the parking place.
std::vector<bw::Vec2> RingAlert::dropInPoints() const {
    if (landscape()) return {S(512, 414), S(512, 354), S(512, 384)};
    return {S(384, 552), S(384, 472), S(384, 512)};
}

// The sprite starts with a local picture and stays hidden until showPoster gives it the real
// texture.
void RingAlert::buildPoster() {
    posterSprite = bw::Sprite::create(landscape() ? "web_poster1.png" : "web_posterPortrait.png");
    posterSprite->setPosition(parkingPlace());
    posterScale_ = scaleMin;
    posterSprite->setScale(posterScale_);
    addChild(posterSprite);
    posterSprite->setVisible(false);

    posterCloseButton = bw::Button::create("web_close.png");
    posterCloseButton->setZoomScale(0.01f);
    posterCloseButton->addClickEventListener([this](bw::Ref* sender) { onwebClose(sender); });
    // The button takes its touches itself, so nothing under it (the pop-up's
    // own listener, the opener's menu) sees them; a touch that begins on it
    // still counts as one that begins while the fresh poster is up.
    posterCloseButton->addTouchEventListener([this](bw::Ref*, bw::Widget::TouchPhase phase) {
        if (phase == bw::Widget::TouchPhase::kBegan && freshPosterUp()) AlertIndexEx = 0;
    });
    // Also where the opener switched the whole dispatcher off.
    posterCloseButton->setWorksWhenDispatcherDisabled(true);
    // In the sprite's own coordinates; showPoster places the button again once the final scale is
    // known.
    posterCloseButton->setPosition(landscape() ? bw::Vec2(885, 655) : bw::Vec2(655, 885));
    posterSprite->addChild(posterCloseButton);

    addTouchListener([this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesBegan(t, e); },
                     [this](const std::vector<bw::Touch*>& t, bw::Event* e) { onTouchesMoved(t, e); },
                     [](const std::vector<bw::Touch*>&, bw::Event*) {});
}

// For a fresh poster isWebPosterLoaded becomes 1 when its picture is ready, and 2 when it fails or
// has been closed; a cached poster leaves it alone. finishClose also works before the layer has a
// parent, so init can call this.
void RingAlert::giveUp(bool posterFailed) {
    if (posterFailed && kind_ != kCachedPoster) isWebPosterLoaded = 2;
    finishClose();
}

// Only parses and remembers: the poster globals and the settings stay as they are until useAnswer,
// so a refused answer changes neither.
bool RingAlert::readAnswer(const std::string& text) {
    int slot = store()->getIntegerForKey(settings::kPosterTurnIndex);
    if (!isPosterSlot(slot)) {
        // A damaged or missing setting: start the turn again, rather than
        // ask for a slot no answer has and never show a poster again.
        bw::log("getPosterTurnIndex %d is not a slot; slot 1 is used", slot);
        // Not stored here; closing this poster later writes 2 as the next turn.
        slot = 1;
    }
    banner_ = readBannerAnswer(text, slot, deviceOrientation);
    answerSlot_ = slot;
    if (!banner_.usable) return false;
    if (!banner_.hasOffer) {
        bw::log("banner list: no poster for slot %d", slot);
        return false;
    }
    return true;
}

// Needs a readAnswer that returned true just before. The strings are moved out of banner_, so a
// second call without a new answer would find no addresses.
void RingAlert::useAnswer() {
    webPosterURL = std::move(banner_.imageUrl);
    webPosterGameLink = std::move(banner_.gameLink);
    banner_ = BannerAnswer();
    usePosterOffer(answerSlot_);
}

void RingAlert::usePosterOffer(int slot) {
    posterSlot_ = slot;
    const std::string linkKey = settings::posterLinkKey(slot);
    const std::string cachedKey = settings::posterCachedKey(slot);
    // Read before the next line overwrites it: the choice below compares the old link with the new
    // one.
    std::string storedLink = store()->getStringForKey(linkKey.c_str());
    store()->setStringForKey(linkKey.c_str(), webPosterGameLink);
    bool cached = store()->getBoolForKey(cachedKey.c_str());
    // Say link A is stored and cached and the answer brings B. B is stored and the mark dropped
    // before the download starts, so if that is broken off, the next run finds equal links but no
    // mark and downloads again.
    PosterSource source = choosePosterSource(storedLink, webPosterGameLink, cached);
    if (source == PosterSource::kDownload && cached) {
        // The file holds the poster of the old link: until the new one is
        // saved, the slot is not cached.
        store()->setBoolForKey(cachedKey.c_str(), false);
    }
    store()->flush();
    if (source == PosterSource::kDownload) {
        getProfilePictureFromServer(webPosterURL);
        return;
    }
    if (!showCachedPoster(slot)) {
        forgetCachedPosters();
        webPosterGameLink.clear();
        giveUp(false);
        return;
    }
    isWebPosterLoaded = 1;
}

bool RingAlert::showCachedPoster(int slot) {
    auto texture = textureFromWritableFile(posterFileName(slot));
    if (!texture) return false;
    // The file is already there, so closing can mark the slot again without another save.
    posterSaved_ = true;
    showPoster(texture.get(), false);
    return true;
}

void RingAlert::onImage(bw::Texture2D* texture) {
    isWebPosterLoaded = 1;
    showPoster(texture, true);
}

void RingAlert::showPoster(bw::Texture2D* texture, bool downloaded) {
    posterSprite->setTexture(texture, false);
    // A downloaded image is shown at scaleMin, or smaller where it would not
    // fit the screen; a cached file already holds the poster at its
    // on-screen size and is shown as it is.
    posterScale_ = downloaded ? downloadedPosterScale(texture->getContentSize()) : 1.0f;
    posterSprite->setScale(posterScale_);
    // The button is a child, so the sprite's scale multiplies its own; dividing by it keeps the
    // button at scaleMin on screen. With scaleMin 0.5, a cached file at scale 1 gives 0.5 and the
    // landscape place (442.5, 327.5), while a download at 0.5 gives 1 and (885, 655).
    float buttonScale = scaleMin / posterScale_;
    bw::Vec2 raw = landscape() ? bw::Vec2(885, 655) : bw::Vec2(655, 885);
    posterCloseButton->setPosition(raw.x * buttonScale, raw.y * buttonScale);
    posterCloseButton->setScale(buttonScale);
    posterSprite->setVisible(true);

    posterBackdrop = bw::Sprite::create("black_screen.png");
    posterBackdrop->setScale(scaleX, scaleY);
    // The negative order draws the backdrop under the poster, although it is added later.
    addChild(posterBackdrop, -1);
    posterBackdrop->setOpacity(0);
    posterBackdrop->runAction(bw::FadeTo::create(1.0f, 145));
    posterBackdrop->setPosition(landscape() ? S(512, 384) : S(384, 512));

    posterSprite->setPosition(parkingPlace());
    auto points = dropInPoints();
    std::vector<bw::FiniteTimeAction*> steps = {bw::MoveTo::create(0.4f, points[0]), bw::MoveTo::create(0.2f, points[1]),
                                                bw::MoveTo::create(0.2f, points[2])};
    // Saving waits until the 0.4 + 0.2 + 0.2 = 0.8 s of movement are over, so drawing and encoding
    // do not interrupt it.
    if (downloaded) steps.push_back(bw::CallFunc::create([this] { generatePosterImage(); }));
    posterSprite->runAction(bw::Sequence::create(steps));
}

// The smallest of scaleMin and the two screen ratios: an image 2000 wide on a screen 1000 wide
// gets at most 0.5. A side of zero is skipped, as it cannot be divided by.
float RingAlert::downloadedPosterScale(const bw::Size& image) const {
    float scale = scaleMin;
    if (image.width > 0) scale = std::min(scale, visibleSize.width / image.width);
    if (image.height > 0) scale = std::min(scale, visibleSize.height / image.height);
    return scale;
}

// Draws the poster at its on-screen size into a texture and writes that as a PNG, which is why
// showPoster can use scale 1 for a cached file. A separate copy is drawn, leaving the visible
// sprite and its close button untouched.
void RingAlert::generatePosterImage() {
    bw::Texture2D* texture = posterSprite ? posterSprite->getTexture() : nullptr;
    if (!texture || !isPosterSlot(posterSlot_)) return;
    auto* copy = bw::Sprite::createWithTexture(texture);
    bw::Size size = copy->getContentSize();
    // The poster's size on screen, which fits the visible size.
    const float scale = downloadedPosterScale(size);
    const float w = size.width * scale;
    const float h = size.height * scale;
    // Half the scaled size centres the copy in the target: a 600 x 800 image at 0.5 becomes 300 x
    // 400, placed at (150, 200).
    copy->setPosition(w / 2, h / 2);
    copy->setScale(scale);
    addChild(copy);

    bool saved = false;
    auto* target = bw::RenderTexture::create(static_cast<int>(std::min(w, visibleSize.width)),
                                             static_cast<int>(std::min(h, visibleSize.height)));
    if (target) {
        target->begin();
        target->drawNode(copy);
        target->end();
        bw::RefPtr<bw::Image> image(target->newImage());
        if (image) {
            image->release();  // newImage hands over its reference
            auto png = bw::Image::encodePNG(image->getWidth(), image->getHeight(), image->getData().data());
            // The slot this poster was downloaded for, whatever the turn
            // index holds by now; written through a temporary file.
            saved = !png.empty() && bw::FileUtils::getInstance()->writeDataToFile(png, posterFileName(posterSlot_));
        }
    }
    if (!saved) bw::log("RingAlert: %s could not be saved", posterFileName(posterSlot_).c_str());
    copy->setVisible(false);
    posterSaved_ = saved;
    markSlotCachedIfDone();
}

// Called after the save and on the close, as either can come first: a tap during the 0.8 s of
// moving in closes before the save. The call that finds both done sets the mark.
void RingAlert::markSlotCachedIfDone() {
    if (kind_ != kFreshPoster || !closedByPlayer_ || !posterSaved_ || !isPosterSlot(posterSlot_)) return;
    store()->setBoolForKey(settings::posterCachedKey(posterSlot_).c_str(), true);
    store()->flush();
}

void RingAlert::onwebClose(bw::Ref*) {
    // One close: the cached poster's button stays enabled while it shrinks.
    if (closedByPlayer_) return;
    // Set before markSlotCachedIfDone, which tests it.
    closedByPlayer_ = true;
    TapSound();
    // With the layer's listener off, a tap during the closing animation cannot open the store
    // link.
    TouchStatus(false);
    if (kind_ == kFreshPoster) {
        markSlotCachedIfDone();
        posterCloseButton->setEnabled(false);
        store()->setIntegerForKey(settings::kLastPosterWas, posterSlot_);
        // The turn moves on only when a fresh poster is closed, so one that failed comes up again.
        // Closing slot 5 stores 5 as the last poster and 1 as the next turn.
        store()->setIntegerForKey(settings::kPosterTurnIndex, nextPosterSlot(posterSlot_));
        store()->flush();
        auto points = dropInPoints();
        posterSprite->runAction(bw::Sequence::create(
            bw::MoveTo::create(0.3f, points[0]), bw::MoveTo::create(0.3f, points[1]),
            bw::MoveTo::create(0.4f, parkingPlace()), bw::CallFunc::create([this] { onwebCloseDelay(); }), nullptr));
        return;
    }
    // The first step scales to the size the poster already has, which makes it a 0.3 s pause
    // before the shrinking.
    posterSprite->runAction(bw::Sequence::create(bw::ScaleTo::create(0.3f, posterScale_), bw::ScaleTo::create(0.3f, 0.0f),
                                                 bw::CallFunc::create([this] { onwebCloseDelay(); }), nullptr));
}

bool RingAlert::freshPosterUp() const { return kind_ == kFreshPoster && AlertIndex == kFreshPoster; }

void RingAlert::onwebCloseDelay() {
    if (kind_ != kCachedPoster) isWebPosterLoaded = 2;
    finishClose();
}

void RingAlert::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (touches.empty() || !posterSprite || !freshPosterUp()) return;
    // Cleared for a touch beside the poster too; only one on the visible poster goes on to the
    // link.
    AlertIndexEx = 0;
    bw::Vec2 world = touches.front()->getLocation();
    // The bounding box is in the coordinates of the sprite's parent, so the touch is converted to
    // this layer's space, not the sprite's.
    if (!posterSprite->isVisible() || !posterSprite->getBoundingBox().containsPoint(convertToNodeSpace(world))) return;
    TapSound();
    // Read back by slot, so the link opened belongs to this poster even if the global has changed
    // since.
    webPosterGameLink = store()->getStringForKey(settings::posterLinkKey(posterSlot_).c_str());
    if (!isWebUrl(webPosterGameLink)) {
        bw::log("poster link is not an http or https address, not opened");
        return;
    }
    AdmobHelper::showMoreApps(webPosterGameLink);
    bw::log("Request to: %s", webPosterGameLink.c_str());
}

void RingAlert::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (touches.empty()) return;
    bw::Vec2 p = touches.front()->getLocation();
    bw::log("Move: X= %f  and  Y=%f", p.x, p.y);
}
