/*
 * Builds a scrolling two-column list of games and fills it either from data already held in
 * globals or by downloading a game list and then its icons one after another. In the download case
 * the list is built hidden behind a connecting panel, and the first icon to arrive or fail reveals
 * it. The names, links and textures live in global arrays indexed like the boxes, so a later
 * opening can reuse them once isLoadedAllImageFromServer is 1. That flag is set only when a whole
 * chain of icons ends without a failure. Tapping a box opens its link, and the close button
 * shrinks the list before finishClose.
 */
#include "popups/ring_alert_more_game.h"

#include <algorithm>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/device.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "popups/boxed_text.h"
#include "popups/web_url.h"

namespace {

constexpr const char* kGameListPath = "/webservice/api/moregames/55";
constexpr const char* kGameListFile = "moregame.json";
constexpr float kRowHeight = 128;

// Chooses between two sets of artwork and coordinates throughout the list.
bool landscape() { return deviceOrientation == 1; }

// Keeps every box index inside the web arrays, which hold kWebListSize entries: a CallCount of -3
// gives 0 boxes, and one above kWebListSize gives kWebListSize.
int boxesWanted() { return std::clamp(CallCount, 0, kWebListSize); }

}  // namespace

RingAlert_MoreGame* RingAlert_MoreGame::create() { return bw::createAutoreleased<RingAlert_MoreGame>(); }

bool RingAlert_MoreGame::init() {
    if (!bw::Layer::init()) return false;
    computeScales();
    // Releases cached textures that nothing else holds before the list loads its own.
    bw::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    // An earlier chain completed, so names and icons come straight from the globals and no request
    // is made.
    if (isLoadedAllImageFromServer == 1) {
        buildList(true);
        for (int k = 0; k < boxCount(); ++k) {
            if (webTexture[k]) gameIcons[k]->setTextureStretched(webTexture[k].get());
        }
        addNameLabels();
        popIn();
        addListTouchListener();
    } else if (AdmobHelper::isInternetConnected()) {
        showConnecting();
        // The list is not built yet at this point; beforeAnswerRead builds it hidden, and
        // useAnswer fills it and starts the icons.
        requestAnswer(kGameListPath, kGameListFile);
    } else {
        isWebPosterLoaded = 2;
        finishClose();
        bw::Device::messageBox("Please check your internet connection and try again", "No connection to store");
    }
    addMenuItem();
    return true;
}

// Runs once per layer: a second call returns at the frame check. The caller must still start
// popIn, because the frame is created at scale 0.
void RingAlert_MoreGame::buildList(bool visible) {
    if (listFrame) return;
    const int count = boxesWanted();
    const int rows = count / 2;

    backdrop = bw::Sprite::create("black_screen.png");
    backdrop->setPosition(landscape() ? S(512, 384) : S(384, 512));
    backdrop->setScale(scaleX, scaleY);
    addChild(backdrop);
    backdrop->setOpacity(145);

    listFrame = bw::Sprite::create(landscape() ? "web_moregameAlert.png" : "web_moregameAlert1.png");
    listFrame->setPosition(landscape() ? S(512, 384) : S(384, 512));
    listFrame->setScale(0);
    addChild(listFrame);

    const bw::Size frame = listFrame->getContentSize();
    listScroll = bw::ScrollView::create();
    listScroll->setDirection(bw::ScrollView::Direction::kVertical);
    listScroll->setPosition(bw::Vec2(0, 18));
    listScroll->setTouchEnabled(true);
    listScroll->setContentSize(bw::Size(frame.width, landscape() ? 435 : 920));
    listScroll->setBounceEnabled(true);
    // The inner container is as high as all rows together, while the content size above is the
    // visible window. Eight boxes make 4 rows, or 4 * 128 = 512 units.
    listScroll->setInnerContainerSize(bw::Size(frame.width, rows * kRowHeight));
    listFrame->addChild(listScroll);
    listScroll->setScrollBarEnabled(false);
    // The list answers also where the opener switched the whole dispatcher
    // off (the eating scene).
    listScroll->setWorksWhenDispatcherDisabled(true);

    const char* boxImage = landscape() ? "game_box.png" : "game_box1.png";
    const float leftX = landscape() ? 210 : 192;
    const float rightX = landscape() ? 621 : 560;
    // Positions count from the bottom of the inner container, so the top row lies near its full
    // height. With 4 rows in portrait that is 512 - 60 = 452, and the next row lies at 452 - 128 =
    // 324.
    const float topY = rows * kRowHeight - (landscape() ? 68 : 60);
    gameBoxes.assign(count, nullptr);
    gameIcons.assign(count, nullptr);
    nameLabels.assign(count, nullptr);
    for (int k = 0; k < count; ++k) {
        auto* box = bw::Button::create(boxImage);
        box->addClickEventListener([this](bw::Ref* sender) { onwebMoreApp(sender); });
        // The tag is the index into the web arrays; onwebMoreApp uses it to find the link.
        box->setTag(k);
        box->setZoomScale(0.01f);
        box->setWorksWhenDispatcherDisabled(true);
        listScroll->addChild(box);
        gameBoxes[k] = box;
    }
    // Boxes 0 and 1 on the top row, then left, right, row by row.
    if (count > 0) gameBoxes[0]->setPosition(bw::Vec2(leftX, topY));
    if (count > 1) gameBoxes[1]->setPosition(bw::Vec2(rightX, topY));
    // Each box goes one row below the box two places earlier, which is in the same column.
    // columnFlag starts at 0, so box 2 goes left under box 0, then box 3 goes right under box 1.
    // The first two boxes must be placed beforehand.
    for (int k = 2; k < count; ++k) {
        float x;
        if (columnFlag == 0) {
            columnFlag = 1;
            x = leftX;
        } else {
            columnFlag = 0;
            x = rightX;
        }
        gameBoxes[k]->setPosition(bw::Vec2(x, gameBoxes[k - 2]->getPositionY() - kRowHeight));
    }
    // Every box starts with the placeholder icon, which stays if its download fails or the answer
    // names no icon for it.
    for (int k = 0; k < count; ++k) {
        gameIcons[k] = bw::Sprite::create("web_icon.png");
        gameIcons[k]->setPosition(59, 59.5f);
        gameBoxes[k]->addChild(gameIcons[k]);
    }

    listHeader = bw::Button::create(landscape() ? "web_alert_upper.png" : "web_alert_upper1.png");
    listHeader->setZoomScale(0);
    // The header is a button used only as a picture, so it takes no taps.
    listHeader->setTouchEnabled(false);
    listHeader->setPosition(landscape() ? bw::Vec2(415.5f, 338) : bw::Vec2(frame.width / 2, frame.height / 2));
    listFrame->addChild(listHeader);

    listCloseButton = bw::Button::create("web_close.png");
    listCloseButton->setZoomScale(0.01f);
    listCloseButton->addClickEventListener([this](bw::Ref* sender) { onwebClose(sender); });
    listCloseButton->setWorksWhenDispatcherDisabled(true);
    listCloseButton->setPosition(landscape() ? bw::Vec2(788, 636) : bw::Vec2(704, 987));
    listFrame->addChild(listCloseButton);

    backdrop->setVisible(visible);
    listFrame->setVisible(visible);
}

// For example, a 350 x 119 box with the name at (120, 90) leaves a width of 230 and a height of 2
// * min(90, 29) = 58, equal room above and below the centre line. A box too small for the name
// position gives 0 rather than a negative size.
bw::Size RingAlert_MoreGame::nameBox(const bw::Size& gameBox) {
    // Right of the name's left edge, and as high as the box allows around
    // the name's centre line.
    const float width = gameBox.width - kNamePosition.x;
    const float height = 2 * std::min(kNamePosition.y, gameBox.height - kNamePosition.y);
    return bw::Size(std::max(width, 0.0f), std::max(height, 0.0f));
}

void RingAlert_MoreGame::addNameLabels() {
    for (int k = 0; k < boxCount(); ++k) {
        // A box that already has a label keeps it, so the names must be in webStrName before the
        // first call.
        if (nameLabels[k]) continue;
        // The name is the game list's: whatever does not fit the box is cut.
        auto* label = createBoxedLabel(bw::format("%s", webStrName[k].c_str()), kNameFont, kNameFontSize,
                                       nameBox(gameBoxes[k]->getContentSize()));
        // Anchored at the left edge and middle height, the same point from which nameBox measures
        // the room.
        label->setAnchorPoint(bw::Vec2(0, 0.5f));
        label->setPosition(kNamePosition);
        label->setTextColor(bw::Color4B(0, 0, 0, 255));
        label->setAlignment(bw::TextHAlignment::kLeft, bw::TextVAlignment::kTop);
        gameBoxes[k]->addChild(label);
        nameLabels[k] = label;
    }
}

// Overshoots to 1.1 times scaleMin, then settles, 0.7 s in all.
void RingAlert_MoreGame::popIn() {
    listFrame->runAction(bw::Sequence::create(bw::ScaleTo::create(0.5f, 1.1f * scaleMin),
                                              bw::ScaleTo::create(0.2f, scaleMin), nullptr));
}

void RingAlert_MoreGame::addListTouchListener() {
    addTouchListener([](const std::vector<bw::Touch*>&, bw::Event*) {},
                     [](const std::vector<bw::Touch*>& t, bw::Event*) {
                         if (t.empty()) return;
                         bw::Vec2 p = t.front()->getLocation();
                         bw::log("Move: X= %f  and  Y=%f", p.x, p.y);
                     },
                     [](const std::vector<bw::Touch*>&, bw::Event*) {});
}

void RingAlert_MoreGame::showConnecting() {
    connectingLayer = bw::Layer::create();
    // The z-order puts the panel above the backdrop and the frame, which are added without one.
    addChild(connectingLayer, 15);
    auto* overlay = bw::Sprite::create("web_connecting_alert.png");
    overlay->setPosition(landscape() ? S(512, 384) : S(384, 512));
    overlay->setScale(scaleX, scaleY);
    overlay->setOpacity(145);
    connectingLayer->addChild(overlay);
    auto* spinner = bw::Sprite::create("web_progress_loading.png");
    spinner->setPosition(landscape() ? S(512, 360) : S(384, 492));
    spinner->setScale(scaleMin);
    connectingLayer->addChild(spinner);
    spinner->runAction(bw::RepeatForever::create(bw::RotateBy::create(1.5f, 360)));
}

// Clearing the pointer lets this be called again after the panel is gone, as iconDone and
// onImageAfterTitle may both do.
void RingAlert_MoreGame::removeConnectingLayer() {
    if (!connectingLayer) return;
    connectingLayer->removeFromParent();
    connectingLayer = nullptr;
}

// Unlike a refused answer, this does not call finishClose: it clears the selector and signals the
// close itself.
void RingAlert_MoreGame::onAnswerFailed() {
    // The layer stays in its scene, empty.
    unscheduleAllCallbacks();
    removeConnectingLayer();
    AlertIndex_MoreGame = 0;
    signalClosed();
    isWebPosterLoaded = 2;
}

void RingAlert_MoreGame::onAnswerArrived() { bw::log("Http Test, dump data: "); }

// An unreadable answer and an empty list both return false. games_ is replaced only on success,
// and it holds the entries until useAnswer stores them.
bool RingAlert_MoreGame::readAnswer(const std::string& text) {
    auto games = readMoreGamesAnswer(text);
    if (!games) return false;
    if (games->empty()) {
        bw::log("game list: no games");
        return false;
    }
    games_ = std::move(*games);
    return true;
}

int RingAlert_MoreGame::storeGames(const std::vector<MoreGameEntry>& games) {
    // The smaller value is taken before the cast, so a huge answer cannot overflow the int.
    const int count = static_cast<int>(std::min(games.size(), static_cast<std::size_t>(kWebListSize)));
    for (int i = 0; i < count; ++i) {
        webStrIconURL[i] = games[i].iconUrl;
        webStrMoregameURL[i] = games[i].storeLink;
        webStrName[i] = games[i].name;
        bw::log("URL Value icon is%d: %s", i, webStrIconURL[i].c_str());
        bw::log("URL Value ituneslink is%d: %s", i, webStrMoregameURL[i].c_str());
        bw::log("URL Value appname is%d: %s", i, webStrName[i].c_str());
    }
    return count;
}

void RingAlert_MoreGame::useAnswer() {
    // Stored first, because addNameLabels reads webStrName and requestNextIcon reads
    // webStrIconURL.
    const int stored = storeGames(games_);
    games_.clear();
    addNameLabels();
    // Only the icons the answer names; the list is complete once they are held.
    iconsWanted = std::min(stored, boxCount());
    iconIndex = 0;
    iconMissing_ = false;
    requestNextIcon();
}

// One icon is requested at a time. iconDone advances iconIndex before calling this again, so
// iconIndex is also the box that the arriving texture belongs to.
void RingAlert_MoreGame::requestNextIcon() {
    if (iconIndex >= iconsWanted) return;
    getProfilePictureFromServer(webStrIconURL[iconIndex]);
}

std::string RingAlert_MoreGame::imageName() const { return bw::format("game icon %d", iconIndex); }

void RingAlert_MoreGame::onImage(bw::Texture2D* texture) {
    if (iconIndex >= boxCount()) return;
    gameIcons[iconIndex]->setTextureStretched(texture);
    // Kept in the global array so that the next opening can show the icon without a download.
    webTexture[iconIndex] = gameIcons[iconIndex]->getTexture();
    iconDone();
}

void RingAlert_MoreGame::onImageFailed() {
    if (!holdsSelector() || iconIndex >= boxCount()) return;
    bw::log("game icon %d: none; the box keeps its placeholder", iconIndex);
    // Remembered until the end of the chain, where it keeps the list from being marked complete;
    // the next opening then downloads again.
    iconMissing_ = true;
    iconDone();
}

void RingAlert_MoreGame::iconDone() {
    ++iconIndex;
    // True only for the first icon that comes or fails. It must be tested before the frame is made
    // visible below, or the list would stay at scale 0 behind the connecting panel.
    if (!listFrame->isVisible()) {
        addListTouchListener();
        popIn();
        removeConnectingLayer();
    }
    backdrop->setVisible(true);
    listFrame->setVisible(true);
    if (iconIndex < iconsWanted) {
        requestNextIcon();
    } else if (!iconMissing_) {
        // Reached after the last icon, for example when iconIndex becomes 3 with 3 wanted, and
        // only if none of them failed.
        isLoadedAllImageFromServer = 1;
    }
}

void RingAlert_MoreGame::onwebMoreApp(bw::Ref* sender) {
    TapSound();
    auto* box = dynamic_cast<bw::Node*>(sender);
    if (!box) return;
    const int k = box->getTag();
    // The tag indexes a global array, so a value outside it is dropped.
    if (k < 0 || k >= kWebListSize) return;
    const std::string& link = webStrMoregameURL[k];
    // The link comes from the downloaded list, so its form is checked before it is handed on.
    if (!isWebUrl(link)) {
        bw::log("store link %d is not an http or https address, not opened", k);
        return;
    }
    AdmobHelper::showMoreApps(link);
    bw::log("Request to: %s", link.c_str());
}

void RingAlert_MoreGame::onwebClose(bw::Ref*) {
    TapSound();
    TouchStatus(false);
    // The first step brings the frame to its normal size even if the tap came during the pop-in;
    // the second shrinks it away. The close follows after 0.6 s.
    listFrame->runAction(bw::Sequence::create(bw::ScaleTo::create(0.3f, scaleMin), bw::ScaleTo::create(0.3f, 0.0f),
                                              bw::CallFunc::create([this] { onwebCloseDelay(); }), nullptr));
}

void RingAlert_MoreGame::onwebCloseDelay() {
    // Set before finishClose, with the same value as when there is no connection.
    isWebPosterLoaded = 2;
    finishClose();
}
