/*
 * Runs an httplib server on its own thread and answers from a path table that the test changes
 * while it runs. One catch-all handler records each path, copies the matching route, may park on a
 * condition variable, and then fills in the response. The handlers and the test's calls share the
 * routes, the request log and the counters, all under mutex_, and changed_ wakes whoever waits on
 * them. Construction returns once the accept loop runs or has ended, and destruction frees parked
 * handlers before it joins the thread.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <httplib.h>

#include "support/self_signed_certificate.h"

namespace bwtest {

// start() is called from the body because the handler and the listener thread use members declared
// after server_, such as mutex_ and routes_, which must be constructed by then.
LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) { start(); }

// The SSLServer is held through the Server pointer, so start() and the destructor serve both
// kinds; tls_ just picks the scheme in baseUrl().
LoopbackServer::LoopbackServer(const SelfSignedCertificate& identity)
    : server_(std::make_unique<httplib::SSLServer>(identity.certificateFile().c_str(), identity.keyFile().c_str())),
      tls_(true) {
    start();
}

void LoopbackServer::start() {
    // The pattern matches any path, so unknown ones also reach this handler and get logged and
    // counted.
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        LoopbackResponse answer;
        bool found = false;
        {
            // The lock covers the log and the route lookup but not the building of the response.
            // The route is copied out, so a later serve() or remove() cannot change an answer
            // already under way.
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back(request.path);
            changed_.notify_all();
            auto it = routes_.find(request.path);
            if (it != routes_.end()) {
                answer = it->second;
                found = true;
            }
            if (found && answer.hold) {
                ++held_;
                // Remembering the generation ties this answer to the next releaseHeld(). With
                // generation 3 stored here, a release makes it 4 and the wait ends, while a
                // request arriving afterwards stores 4 and waits for another release.
                unsigned generation = releaseGeneration_;
                changed_.notify_all();
                changed_.wait(lock, [&] { return stopping_ || releaseGeneration_ != generation; });
                --held_;
            }
        }
        if (!found) {
            response.status = 404;
            response.set_content("<html><body>404 Not Found</body></html>", "text/html");
        } else {
            response.status = answer.status;
            if (!answer.location.empty()) response.set_header("Location", answer.location);
            if (answer.chunked) {
                // httplib calls the provider after this handler has returned, when answer is gone,
                // so the lambda shares ownership of the body. A chunked answer ignores dropAfter.
                auto body = std::make_shared<std::string>(answer.body);
                response.set_chunked_content_provider(
                    answer.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
                        constexpr std::size_t kChunk = 64 * 1024;
                        // A body of 100 KiB goes out as 65536 bytes, then 36864, and the third
                        // call finds the offset at the end and finishes the stream.
                        if (offset >= body->size()) {
                            sink.done();
                            return true;
                        }
                        return sink.write(body->data() + offset, std::min(kChunk, body->size() - offset));
                    });
            } else if (answer.dropAfter == std::string::npos) {
                response.set_content(answer.body, answer.contentType);
            } else {
                auto body = std::make_shared<std::string>(answer.body);
                // With a body of 10 bytes and dropAfter 4, the header announces 10, the first call
                // writes 4, and the next, at offset 4, returns false. A dropAfter beyond the body
                // is clamped to its size, and the answer is then complete.
                std::size_t cut = std::min(answer.dropAfter, body->size());
                response.set_content_provider(
                    body->size(), answer.contentType,
                    [body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset >= cut) return false;  // break the connection off
                        sink.write(body->data() + offset, cut - offset);
                        return true;
                    });
            }
        }
        // Counted when the handler is done, before httplib writes the response out, so a waiter
        // may wake before the client has the bytes.
        std::lock_guard<std::mutex> lock(mutex_);
        ++answered_;
        changed_.notify_all();
    });
    // The port is known before the thread starts, so baseUrl() is valid as soon as the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // stop() does nothing until the accept loop runs: a server destroyed
    // before that would never be joined. No time limit: a loaded machine
    // may start the thread late, and one that cannot listen ends at once.
    while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before stop() and join: a handler still parked on a held answer would otherwise keep
        // the listener thread from ending.
        stopping_ = true;
        changed_.notify_all();
    }
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::baseUrl() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void LoopbackServer::serve(const std::string& path, LoopbackResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(response);
}

void LoopbackServer::serve(const std::string& path, int status, const std::string& body,
                           const std::string& contentType) {
    LoopbackResponse response;
    response.status = status;
    response.body = body;
    response.contentType = contentType;
    serve(path, std::move(response));
}

void LoopbackServer::remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_.erase(path);
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int LoopbackServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), path));
}

void LoopbackServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

int LoopbackServer::heldCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

// The predicate is a minimum and is tested at once, so answers already parked count. False means
// the time ran out.
bool LoopbackServer::waitForHeld(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return held_ >= count; });
}

void LoopbackServer::releaseHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Raising a number instead of setting a flag means nothing has to be reset, and later held
    // requests still wait.
    ++releaseGeneration_;
    changed_.notify_all();
}

int LoopbackServer::answeredCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_;
}

bool LoopbackServer::waitForAnswered(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return answered_ >= count; });
}

int LoopbackServer::refusedPort() {
    // Bind an ephemeral port and close it again without listening: the
    // kernel refuses connections to it until somebody else takes it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 9;  // discard port, closed on test machines
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = 9;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        socklen_t length = sizeof address;
        // The kernel chose the port because 0 was asked for, and getsockname reads it back; if
        // either call fails, 9 stays.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

std::string LoopbackServer::refusedUrl(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(refusedPort()) + path;
}

}  // namespace bwtest
