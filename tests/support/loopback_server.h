#pragma once
// A small HTTP server on 127.0.0.1 for tests: answers GET requests from a
// table of canned responses, records what was asked, and can hold answers
// back (a slow server) or break them off half way (a dropped connection).
// Paths without an entry answer 404.
//
//   bwtest::LoopbackServer server;            // ephemeral port
//   server.serve("/list", 200, "{...}");      // body, content type json
//   LoopbackResponse loop;                    // or a full answer:
//   loop.status = 302; loop.location = "/list";
//   server.serve("/moved", loop);
//   request->setUrl(server.url("/list"));     // "http://127.0.0.1:<port>/list"
//   bwtest::LoopbackServer::refusedUrl("/x")  // nothing listens there
//
// A server that goes away while a client still keeps a connection to it
// alive waits for that keep-alive to time out (5 s): shut the client down
// (HttpClient::destroyInstance() or the engine reset) first.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace bwtest {

struct LoopbackResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    // Wait for releaseHeld() before answering.
    bool hold = false;
    // Announce the whole body but close the connection after this many bytes.
    std::size_t dropAfter = std::string::npos;
    // Sent as a "Location" header (a redirect with a 3xx status).
    std::string location;
    // Sent in chunks without a Content-Length.
    bool chunked = false;
};

class SelfSignedCertificate;

class LoopbackServer {
public:
    LoopbackServer();
    // HTTPS with the given identity: baseUrl() is "https://127.0.0.1:<port>".
    explicit LoopbackServer(const SelfSignedCertificate& identity);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https for a TLS server)
    std::string baseUrl() const;
    // baseUrl() + path ("/x").
    std::string url(const std::string& path) const { return baseUrl() + path; }

    void serve(const std::string& path, LoopbackResponse response);
    void serve(const std::string& path, int status, const std::string& body,
               const std::string& contentType = "application/json");
    void remove(const std::string& path);

    // Paths in the order they were asked for.
    std::vector<std::string> requests() const;
    int requestCount(const std::string& path) const;
    void clearRequests();

    // Held answers: how many wait, wait for some to arrive, let them go.
    int heldCount() const;
    bool waitForHeld(int count, int timeoutMs = 30000) const;
    void releaseHeld();
    // Answers sent so far (held ones count once they are released).
    int answeredCount() const;
    bool waitForAnswered(int count, int timeoutMs = 30000) const;

    // A port on 127.0.0.1 where nothing listens (connections are refused).
    static int refusedPort();
    static std::string refusedUrl(const std::string& path = "/");

private:
    void start();

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, LoopbackResponse> routes_;
    std::vector<std::string> requests_;
    int held_ = 0;
    int answered_ = 0;
    unsigned releaseGeneration_ = 0;
    bool stopping_ = false;
};

}  // namespace bwtest
