/*
 * Builds autoreleased requests and lets a shared atomic flag carry a cancellation to the client's
 * worker.
 */
#include "engine/net/http_request.h"

#include "engine/net/http_client.h"

namespace bw {

HttpRequest::HttpRequest() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

HttpRequest::~HttpRequest() = default;

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setOwnerGuard(std::weak_ptr<void> owner) {
    owner_ = std::move(owner);
    guarded_ = true;
}

void HttpRequest::cancel() {
    // The exchange lets only the first cancel wake the worker; later calls return.
    if (cancelled_->exchange(true)) return;
    HttpClient::wakeWorker();
}

}  // namespace bw
