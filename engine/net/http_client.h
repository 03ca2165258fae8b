#pragma once
// HTTP and HTTPS GET through libcurl.
//
// One worker thread runs every transfer (libcurl's multi interface, at most
// kMaxParallel at a time; further requests wait their turn in send order).
// Each finished transfer hands its completion to the engine thread
// (runOnEngineThread), so callbacks run in the next Director::tick, one at a
// time, in the order the answers arrived.
//
// Success means the transfer finished with a 2xx status. Limits: connect
// timeout 10 s, whole request 30 s, bodies over 8 MiB refused (the transfer
// is aborted), at most 3 redirects, http and https only (a request made
// over https follows redirects to https only), certificates and host names
// verified. Failures are logged.
//
// Engine thread only (send, cancel, the setters, shutdown). Shutdown, at
// exit or through destroyInstance(), aborts the transfers in flight and
// joins the worker; the requests still open never call back.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace bw {

class HttpRequest;

class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};
    static constexpr std::chrono::milliseconds kDefaultRequestTimeout{30000};
    static constexpr std::size_t kDefaultMaxBodyBytes = 8u * 1024u * 1024u;
    static constexpr int kMaxRedirects = 3;
    static constexpr int kMaxParallel = 4;

    static HttpClient* getInstance();
    // Shuts the client down; the next getInstance() makes a fresh one.
    static void destroyInstance();
    // Wakes the worker if there is one (a request was cancelled).
    static void wakeWorker();

    // Retains the request until its completion has run (or it is dropped
    // by a shutdown).
    void send(HttpRequest* request);

    // Apply to requests sent afterwards.
    void setConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    std::chrono::milliseconds getConnectTimeout() const { return connectTimeout_; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { requestTimeout_ = timeout; }
    std::chrono::milliseconds getRequestTimeout() const { return requestTimeout_; }
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    std::size_t getMaxBodyBytes() const { return maxBodyBytes_; }
    // Certificate authorities to trust instead of the system's (PEM file);
    // empty for the system's.
    void setCaFile(const std::string& path) { caFile_ = path; }

    // Requests sent whose completion has not run yet.
    std::size_t pendingCount() const;

    // Test support: shuts down like destroyInstance() and forgets the
    // settings. Registered as a reset hook.
    static void resetForTests();

    ~HttpClient();

private:
    HttpClient();
    struct Worker;
    struct Job;
    static void deliver(const std::shared_ptr<Job>& job);
    // Stops the worker; releases the open requests when asked (not at exit,
    // where what they hold may already be gone).
    void shutdown(bool releaseRequests);

    std::unique_ptr<Worker> worker_;
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
    std::chrono::milliseconds requestTimeout_ = kDefaultRequestTimeout;
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    std::string caFile_;
};

}  // namespace bw
