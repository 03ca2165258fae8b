#pragma once
// A pop-up fed by the web service (the poster, the more-games list). The
// road of its answers is the same for both: the JSON request, its failure
// log, the empty-answer test, the answer read and checked, then written to
// its file and read back, then the images the answer names, one request
// each, each tested against the selector and the title still showing before
// it is decoded. The subclasses say what a failure, an answer and an image
// do.
//
// An answer is written only once it is known to be used: an error page, an
// answer of another shape or one with nothing to show leaves the last good
// answer file as it was.
//
// Every request is cancelled when the pop-up leaves its scene, and a
// completion that comes in after that does nothing.
#include <cstddef>
#include <string>

#include "engine/base/ref.h"
#include "popups/popup_layer.h"
#include "popups/web_request.h"

namespace bw {
class Texture2D;
}

class WebPopup : public PopupLayer {
public:
    // Answers of fewer than this many bytes count as empty.
    static constexpr std::size_t kMinAnswerBytes = 3;

    // Checks the answer (readAnswer); one that is used is written under its
    // fixed name, then read back. Any other goes to onAnswerRefused.
    void writeFileFromRequest(const WebAnswer& answer, const std::string& fileName);
    // Reads the answer file back: the file, not the response, is what
    // counts, so a file that is not the answer checked is checked again.
    // Then useAnswer, or onAnswerRefused.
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
    // Reads an answer and keeps what useAnswer needs; false (logged) when
    // the answer has another shape or nothing the pop-up can show.
    virtual bool readAnswer(const std::string& text) = 0;
    // Before the answer file is read back.
    virtual void beforeAnswerRead() {}
    // The answer was written and read back: what readAnswer kept is used.
    virtual void useAnswer() = 0;
    // The answer is empty, refused by readAnswer, or could not be written.
    virtual void onAnswerRefused() = 0;

    // The image request failed or the image could not be decoded (logged).
    virtual void onImageFailed() = 0;
    virtual void onImage(bw::Texture2D* texture) = 0;
    // What the image is, for the log.
    virtual std::string imageName() const = 0;
    // An image arrived after the player left the title's flow: the selector
    // is cleared and the signal raised; nothing may stay waiting on screen.
    virtual void onImageAfterTitle() {}

    void onLeaving() override { requests_.cancelAll(); }

    std::string answerPath;

private:
    void onJsonAnswer(const WebAnswer& answer, const std::string& fileName);
    void onImageAnswer(const WebAnswer& answer);

    const int code_;
    WebRequests requests_;
};
