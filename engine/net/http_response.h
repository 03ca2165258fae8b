#pragma once
// The answer handed to a request's callback, on the engine thread. It lives
// until the callback returns; retain it to keep it longer.
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace bw {

class HttpRequest;

class HttpResponse : public Ref {
public:
    // Retains the request for the response's life.
    explicit HttpResponse(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_; }
    // True only for a transfer that finished with a 2xx status.
    bool isSucceed() const { return succeeded_; }
    // The HTTP status; 0 when no answer came (refused, timed out, ...).
    long getResponseCode() const { return code_; }
    // Why it failed; empty on success.
    const char* getErrorBuffer() const { return error_.c_str(); }
    // The body. Kept for HTTP errors (4xx, 5xx); empty when the transfer
    // itself failed (a truncated or refused body is never handed on).
    std::vector<char>* getResponseData() { return &data_; }
    const std::vector<char>& data() const { return data_; }
    std::string dataAsString() const { return std::string(data_.begin(), data_.end()); }

    void setSucceed(bool succeeded) { succeeded_ = succeeded; }
    void setResponseCode(long code) { code_ = code; }
    void setErrorBuffer(const std::string& error) { error_ = error; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }

protected:
    ~HttpResponse() override;

private:
    HttpRequest* request_;
    bool succeeded_ = false;
    long code_ = 0;
    std::string error_;
    std::vector<char> data_;
};

}  // namespace bw
