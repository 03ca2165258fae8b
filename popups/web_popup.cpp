/*
 * Takes one JSON answer from request to use, then the images it names. Control runs from
 * requestAnswer through onJsonAnswer and writeFileFromRequest to loadDataWithRapidJson, which
 * finds the file through answerPath, set one step earlier. A refusal at any stage of reading or
 * writing ends in onAnswerRefused, while a pop-up that is leaving or has lost the selector drops
 * the answer without calling a hook.
 */
#include "popups/web_popup.h"

#include <algorithm>

#include "app/globals.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"
#include "popups/web_service_host.h"
#include "popups/web_url.h"

void WebPopup::requestAnswer(const std::string& path, const std::string& fileName) {
    // The file name is captured by value because the completion runs after the caller's string may
    // be gone.
    requests_.get(webServiceUrl(path), "GET test1",
                  [this, fileName](const WebAnswer& answer) { onJsonAnswer(answer, fileName); });
}

void WebPopup::onJsonAnswer(const WebAnswer& answer, const std::string& fileName) {
    if (isLeaving() || !holdsSelector()) return;
    if (!answer.succeeded) {
        logHttpFailure(answer);
        onAnswerFailed();
        return;
    }
    onAnswerArrived();
    bw::log("\n");
    writeFileFromRequest(answer, fileName);
}

void WebPopup::writeFileFromRequest(const WebAnswer& answer, const std::string& fileName) {
    const std::string text(answer.body.begin(), answer.body.end());
    // A bare "{}" or "[]" is 2 bytes long and stops here, before any parsing.
    if (text.size() < kMinAnswerBytes) {
        onAnswerRefused();
        return;
    }
    if (!readAnswer(text)) {
        bw::log("%s: the answer is not used; the last good one stays", fileName.c_str());
        onAnswerRefused();
        return;
    }
    if (!writeAnswerFile(fileName, answer.body, &answerPath)) {
        onAnswerRefused();
        return;
    }
    loadDataWithRapidJson(answer);
}

void WebPopup::loadDataWithRapidJson(const WebAnswer& answer) {
    if (!holdsSelector()) return;
    beforeAnswerRead();
    std::string text = bw::FileUtils::getInstance()->getStringFromFile(answerPath);
    // The sizes are compared first because std::equal reads as many bytes of the body as the file
    // has; a longer file would run past its end.
    const bool asChecked = text.size() == answer.body.size() && std::equal(text.begin(), text.end(), answer.body.begin());
    if (text.size() < kMinAnswerBytes || (!asChecked && !readAnswer(text))) {
        onAnswerRefused();
        return;
    }
    useAnswer();
}

void WebPopup::getProfilePictureFromServer(const std::string& url) {
    bw::log("%s", url.c_str());
    if (!isWebUrl(url)) {
        bw::log("%s: not an http or https address, not fetched", imageName().c_str());
        onImageFailed();
        return;
    }
    requests_.get(url, std::string(), [this](const WebAnswer& answer) { onImageAnswer(answer); });
}

void WebPopup::onImageAnswer(const WebAnswer& answer) {
    if (isLeaving()) return;
    if (!answer.succeeded) {
        logHttpFailure(answer);
        onImageFailed();
        return;
    }
    if (!holdsSelector()) return;
    if (!isSplash) {
        // The player has left the title's flow: drop the image, leave the
        // pop-up as it is.
        selector() = 0;
        signalClosed();
        onImageAfterTitle();
        return;
    }
    auto texture = textureFromImageBytes(answer.body, imageName());
    if (!texture) {
        onImageFailed();
        return;
    }
    // The local reference ends with this method, so a subclass that keeps the texture must retain
    // it.
    onImage(texture.get());
}
