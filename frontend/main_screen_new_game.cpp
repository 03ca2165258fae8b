// The title's advertised new game: a pulsing frame with the game's icon in
// front of turning rays, fed by the web service's single-game answer, which
// opens the game's store page when tapped. The icon is held for the rest of
// the process once it has been applied.
#include <cstdint>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "frontend/main_screen.h"
#include "frontend/single_game_answer.h"
#include "popups/web_service_host.h"
#include "popups/web_url.h"

namespace {

// Fewer bytes than this is an empty answer.
constexpr std::size_t kMinAnswerBytes = 3;
constexpr float kIconScale = 1.0784314f;

}  // namespace

void MainScreen::requestNewGameIconWeb() {
    newGameFrame = bw::Sprite::create("web_New_Game_Frame.png");
    newGameFrame->setScale(scaleMin);
    newGameFrame->setPosition(newGameIconPos);
    addChild(newGameFrame, kNewGameZOrder);
    newGameFrame->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::ScaleTo::create(0.25f, 0.95f * scaleMin), bw::ScaleTo::create(0.25f, scaleMin), nullptr)));

    const bw::Size frame = newGameFrame->getContentSize();
    newGameIcon = bw::Sprite::create("web_new_game_icon.png");
    newGameIcon->setPosition(bw::Vec2(frame.width / 2, frame.height / 2 + 13));
    newGameIcon->setScale(kIconScale);
    newGameFrame->addChild(newGameIcon, -1);

    auto* rays = bw::Sprite::create("web_rays.png");
    rays->setPosition(bw::Vec2(frame.width / 2, frame.height / 2));
    newGameFrame->addChild(rays, -2);
    rays->runAction(bw::RepeatForever::create(bw::RotateBy::create(4, 360)));

    newGameFrame->setVisible(false);

    if (isNewGameTextureLoaded && webNewGameTexture) {
        newGameFrame->setVisible(true);
        newGameIcon->setTextureStretched(webNewGameTexture.get());
        return;
    }
    if (!AdmobHelper::isInternetConnected()) return;
    webRequests.get(webServiceUrl(kSingleGamePath), std::string(),
                    [this](const WebAnswer& answer) { onSingleGameAnswer(answer); });
}

void MainScreen::onSingleGameAnswer(const WebAnswer& answer) {
    if (!answer.succeeded) {
        logHttpFailure(answer);
        return;
    }
    bw::log("\n");
    writeFileFromRequest(answer, kSingleGameFile);
}

void MainScreen::writeFileFromRequest(const WebAnswer& answer, const std::string& fileName) {
    auto* files = bw::FileUtils::getInstance();
    singleGameFilePath = files->getWritablePath() + fileName;
    // Only an answer that will be used replaces the last good one; the file
    // is replaced whole (temporary file, then rename) or not at all.
    if (answer.body.size() < kMinAnswerBytes) {
        bw::log("single game: empty answer");
        return;
    }
    const std::string text(answer.body.begin(), answer.body.end());
    // An answer with no game to use (none listed, or each one left out)
    // leaves the last good file too.
    const auto games = readSingleGameAnswer(text);
    if (!games || games->empty()) {
        if (games) bw::log("single game: no game in the answer");
        bw::log("single game: answer not used; %s stays as it was", fileName.c_str());
        return;
    }
    if (!files->writeStringToFile(text, singleGameFilePath)) {
        bw::log("single game: could not write %s", singleGameFilePath.c_str());
        return;
    }
    loadDataWithRapidJson(answer);
}

void MainScreen::loadDataWithRapidJson(const WebAnswer&) {
    auto* files = bw::FileUtils::getInstance();
    singleGameFilePath = files->getWritablePath() + kSingleGameFile;
    // The file, not the response: what was written is what counts.
    const std::string text = files->getStringFromFile(singleGameFilePath);
    if (text.size() < kMinAnswerBytes) return;
    auto games = readSingleGameAnswer(text);
    if (!games) return;
    if (games->empty()) {
        bw::log("single game: no game in the answer");
        return;
    }
    // Each element overwrites the one before: the last one counts.
    for (std::size_t i = 0; i < games->size(); ++i) {
        webStrIconURL1[1] = (*games)[i].iconUrl;
        webIconLink_Stable = (*games)[i].storeLink;
        bw::log("URL Value icon is%d: %s", static_cast<int>(i), webStrIconURL1[1].c_str());
    }
    getProfilePictureFromServer(webStrIconURL1[1]);
}

void MainScreen::getProfilePictureFromServer(const std::string& url) {
    bw::log("%s", url.c_str());
    if (!isWebUrl(url)) {
        bw::log("single game: the icon address is not an http or https address, not fetched");
        return;
    }
    webRequests.get(url, std::string(), [this](const WebAnswer& answer) { onIconAnswer(answer); });
}

void MainScreen::onIconAnswer(const WebAnswer& answer) {
    if (!answer.succeeded) {
        bw::log("single game: the icon request failed (%ld)", answer.code);
        return;
    }
    // Off the title's flow (Play was tapped): a later visit asks again.
    if (!isSplash) return;
    auto texture = textureFromImageBytes(answer.body, "single game icon");
    if (!texture) return;
    newGameFrame->setVisible(true);
    newGameIcon->setTextureStretched(texture.get());
    webNewGameTexture = texture;
    isNewGameTextureLoaded = true;
}

void MainScreen::tapNewGameIcon() {
    if (!isNewGameTextureLoaded || !welcomePlayed || !newGameFrame) return;
    if (!newGameFrame->getBoundingBox().containsPoint(touchPoint) || !newGameFrame->isVisible()) return;
    if (bgSprite && bgSprite->getNumberOfRunningActions() > 0) return;
    TapSound();
    if (bgSprite) bgSprite->runAction(bw::DelayTime::create(0.3f));
    newGameFrame->runAction(bw::Sequence::create(bw::ScaleTo::create(0.15f, 0.95f * scaleMin),
                                                 bw::ScaleTo::create(0.15f, scaleMin),
                                                 bw::CallFunc::create([this] { DelayTask(1); }), nullptr));
}

void MainScreen::DelayTask(int code) {
    if (code != 1) return;
    if (!isWebUrl(webIconLink_Stable)) {
        bw::log("single game: the store link is not an http or https address, not opened");
        return;
    }
    AdmobHelper::showMoreApps(webIconLink_Stable);
}
