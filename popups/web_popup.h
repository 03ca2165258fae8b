#pragma once
// A pop-up fed by the web service (the poster, the more-games list). The
// road of its answers is the same for both: the JSON request, its failure
// log, the answer written to its file and read back, the empty-answer test,
// then the images the answer names, one request each, each tested against
// the selector and the title still showing before it is decoded. The
// subclasses say what a failure, an answer and an image do.
//
// Every request is cancelled when the pop-up leaves its scene, and a
// completion that comes in after that does nothing.
#include <string>

#include "engine/base/ref.h"
#include "popups/popup_layer.h"
#include "popups/web_request.h"

namespace bw {
class Texture2D;
}

class WebPopup : public PopupLayer {
public:
    // Writes the answer under its fixed name, then reads it back.
    void writeFileFromRequest(const WebAnswer& answer, const std::string& fileName);
    // Reads the answer file back; an answer of fewer than 3 bytes closes
    // the pop-up, any other goes to onAnswerText.
    void loadDataWithRapidJson(const WebAnswer& answer);
    // Requests one image named by the answer; its completion goes to
    // onImage, or onImageFailed.
    void getProfilePictureFromServer(const std::string& url);

    const std::string& getAnswerPath() const { return answerPath; }
    std::size_t requestsInFlight() const { return requests_.inFlight(); }

protected:
    // `code` is what the selector holds while the pop-up wants its answers.
    WebPopup(int& selector, int code) : PopupLayer(selector), code_(code) {}

    bool holdsSelector() const { return selector() == code_; }

    // GET of the web service's endpoint with the tag "GET test1"; a good
    // answer is written to `fileName`.
    void requestAnswer(const std::string& path, const std::string& fileName);

    // The JSON request failed (already logged).
    virtual void onAnswerFailed() = 0;
    // Before "\n" is logged for a good answer.
    virtual void onAnswerArrived() {}
    // Before the answer file is read.
    virtual void beforeAnswerRead() {}
    // The answer file could not be written, or holds fewer than 3 bytes.
    virtual void onEmptyAnswer() = 0;
    virtual void onAnswerText(const std::string& text) = 0;

    // The image request failed or the image could not be decoded (logged).
    virtual void onImageFailed() = 0;
    virtual void onImage(bw::Texture2D* texture) = 0;
    // What the image is, for the log.
    virtual std::string imageName() const = 0;

    void onLeaving() override { requests_.cancelAll(); }

    std::string answerPath;

private:
    void onJsonAnswer(const WebAnswer& answer, const std::string& fileName);
    void onImageAnswer(const WebAnswer& answer);

    const int code_;
    WebRequests requests_;
};
