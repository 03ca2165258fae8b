#pragma once
// A pop-up's requests to the web service and what their answers need: the
// failure log, the answer files and the decoding of images.
//
// Completions reach their owner only while it lives: destroying a
// WebRequests (or cancelAll) cancels what is still in flight, and an answer
// that comes in later is dropped without touching anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace bw {
class HttpRequest;
class Texture2D;
}  // namespace bw

struct WebAnswer {
    bool succeeded = false;
    long code = 0;
    std::string error;
    std::vector<char> body;
};

class WebRequests {
public:
    using Completion = std::function<void(const WebAnswer&)>;

    WebRequests();
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // A GET of the URL; `tag` may be empty.
    void get(const std::string& url, const std::string& tag, Completion done);
    void cancelAll();
    std::size_t inFlight() const { return pending_.size(); }

private:
    struct Guard {
        bool alive = true;
    };
    void finished(bw::HttpRequest* request);

    std::shared_ptr<Guard> guard_;
    std::vector<bw::RefPtr<bw::HttpRequest>> pending_;
};

// The three lines of a failed request: response code, "Response failed",
// error buffer.
void logHttpFailure(const WebAnswer& answer);

// Writes an answer under its fixed name in the writable directory (through a
// temporary file, so a failed write leaves the old file as it was), logs
// "Path= %s" and gives the path. False when the write failed.
bool writeAnswerFile(const std::string& fileName, const std::vector<char>& body, std::string* path);

// Decodes downloaded image bytes into a new texture; null (with a log line)
// when the bytes are not a PNG or JPEG image the engine accepts.
bw::RefPtr<bw::Texture2D> textureFromImageBytes(const std::vector<char>& body, const std::string& what);
// The same from a file of the writable directory.
bw::RefPtr<bw::Texture2D> textureFromWritableFile(const std::string& fileName);
