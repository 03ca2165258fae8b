/*
 * Runs GET requests for one owner and turns their bodies into files or textures. Each request sits
 * in pending_ from get() until its completion takes it out or cancelAll empties the list. The
 * completion copies the response into a WebAnswer, so the owner's callback depends on no engine
 * object. A guard shared with the closures only weakly tells a late completion that the owner is
 * gone.
 */
#include "popups/web_request.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/image/image.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"

WebRequests::WebRequests() : guard_(std::make_shared<Guard>()) {}

WebRequests::~WebRequests() {
    cancelAll();
    // A completion that is running holds the guard itself, so the weak pointer would still lock;
    // the flag tells it that the owner is gone.
    guard_->alive = false;
}

void WebRequests::get(const std::string& url, const std::string& tag, Completion done) {
    auto* request = new bw::HttpRequest();
    request->setUrl(url);
    request->setRequestType(bw::HttpRequest::Type::GET);
    if (!tag.empty()) request->setTag(tag);
    std::weak_ptr<Guard> weak = guard_;
    request->setResponseCallback([this, weak, done](bw::HttpClient*, bw::HttpResponse* response) {
        auto guard = weak.lock();
        // This test comes before any use of the captured this, which dangles once the owner is
        // destroyed.
        if (!guard || !guard->alive || !response) return;
        // The request owns this closure: keep it alive while it runs.
        bw::RefPtr<bw::HttpRequest> keep(response->getHttpRequest());
        WebAnswer answer;
        answer.succeeded = response->isSucceed();
        answer.code = response->getResponseCode();
        answer.error = response->getErrorBuffer();
        if (const std::vector<char>* data = response->getResponseData()) answer.body = *data;
        // The request leaves the list before the callback runs, so inFlight() no longer counts it
        // there. The callback may destroy this object, so nothing after it touches a member.
        finished(keep.get());
        done(answer);
    });
    pending_.emplace_back(request);
    bw::HttpClient::getInstance()->send(request);
    // pending_ took its own reference above; this gives up the one that came with new.
    request->release();
}

void WebRequests::finished(bw::HttpRequest* request) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [request](const bw::RefPtr<bw::HttpRequest>& p) { return p.get() == request; }),
                   pending_.end());
}

void WebRequests::cancelAll() {
    // The loop works on a local list, so a completion run from inside cancel() could change
    // pending_ without invalidating the iteration.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& request : pending) request->cancel();
}

void logHttpFailure(const WebAnswer& answer) {
    bw::log("onHttpRequestCompleted - Response code: %lu", static_cast<unsigned long>(answer.code));
    bw::log("onHttpRequestCompleted - Response failed");
    bw::log("onHttpRequestCompleted - Error buffer: %s", answer.error.c_str());
}

bool writeAnswerFile(const std::string& fileName, const std::vector<char>& body, std::string* path) {
    auto* files = bw::FileUtils::getInstance();
    std::string fullPath = files->getWritablePath() + fileName;
    // The path is given before the write, so the caller has it after a failure too; a null pointer
    // means it is not wanted.
    if (path) *path = fullPath;
    bw::log("Path= %s", fullPath.c_str());
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    if (!files->writeDataToFile(bytes, fullPath)) {
        bw::log("could not write %s; the old file stays", fullPath.c_str());
        return false;
    }
    return true;
}

namespace {

bw::RefPtr<bw::Texture2D> textureFromImage(bw::Image* image, const std::string& what) {
    bw::RefPtr<bw::Texture2D> texture(new bw::Texture2D());
    texture->release();  // the RefPtr holds the only reference
    if (!texture->initWithImage(image)) {
        bw::log("%s: the image could not become a texture", what.c_str());
        return {};
    }
    return texture;
}

}  // namespace

bw::RefPtr<bw::Texture2D> textureFromImageBytes(const std::vector<char>& body, const std::string& what) {
    bw::RefPtr<bw::Image> image(new bw::Image());
    image->release();
    // An empty body is turned away first, since data() of an empty vector may be null.
    if (body.empty() ||
        !image->initWithImageData(reinterpret_cast<const std::uint8_t*>(body.data()), body.size())) {
        bw::log("%s: not an image (%zu bytes)", what.c_str(), body.size());
        return {};
    }
    return textureFromImage(image.get(), what);
}

bw::RefPtr<bw::Texture2D> textureFromWritableFile(const std::string& fileName) {
    std::string path = bw::FileUtils::getInstance()->getWritablePath() + fileName;
    bw::RefPtr<bw::Image> image(new bw::Image());
    image->release();
    if (!image->initWithImageFile(path)) {
        bw::log("%s could not be read as an image", path.c_str());
        return {};
    }
    return textureFromImage(image.get(), path);
}
