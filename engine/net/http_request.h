#pragma once
// One GET request for HttpClient. Reference counted: the client retains it
// from send() until its completion has run, so the caller may release it
// right after sending.
//
// A request whose owner goes away must not call back: either cancel() it
// (for example when the owning node leaves its scene), or give it an owner
// guard, a weak pointer that is checked on the engine thread just before
// the callback would run.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/ref.h"

namespace bw {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest();
    // Autoreleased.
    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

    // The callback runs only while `owner` is alive.
    void setOwnerGuard(std::weak_ptr<void> owner);
    bool isOwnerAlive() const { return !guarded_ || !owner_.expired(); }

    // The callback will never run; a transfer in flight is aborted.
    void cancel();
    bool isCancelled() const { return cancelled_->load(); }
    // Shared with the client's worker, which aborts on it.
    const std::shared_ptr<std::atomic<bool>>& cancelFlag() const { return cancelled_; }

protected:
    ~HttpRequest() override;

private:
    Type type_ = Type::GET;
    std::string url_;
    std::string tag_;
    ResponseCallback callback_;
    std::weak_ptr<void> owner_;
    bool guarded_ = false;
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace bw
