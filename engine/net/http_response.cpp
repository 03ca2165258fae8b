/*
 * Pairs one retain with one release on the request, which may be null.
 */
#include "engine/net/http_response.h"

#include "engine/net/http_request.h"

namespace bw {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {
    if (request_) request_->retain();
}

HttpResponse::~HttpResponse() {
    if (request_) request_->release();
}

}  // namespace bw
