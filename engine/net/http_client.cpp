/*
 * Runs HTTP GET requests on one worker thread and reports their results on the engine thread.
 * send() copies what a transfer needs into a Job, keeps the job in the open set and queues it; the
 * worker drives up to kMaxParallel jobs through one curl multi handle and posts each finished one
 * to deliver(), which calls the request's callback. The mutex guards the queue and the stop flag,
 * while requests and the open set belong to the engine thread. Shutdown joins the worker first and
 * then makes results still waiting in the engine thread's queue stale.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <atomic>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/base/engine_thread.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"

namespace bw {
namespace {

// A static inside a function, so it is created at first use whatever the order of static
// initialisation.
std::unique_ptr<HttpClient>& holder() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

// Bumped at every shutdown: completions queued before it are stale.
unsigned currentGeneration = 1;

bool isHttps(const std::string& url) {
    static const char kScheme[] = "https:";
    if (url.size() < sizeof kScheme - 1) return false;
    for (std::size_t i = 0; i < sizeof kScheme - 1; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

}  // namespace

struct HttpClient::Job {
    // Engine thread only.
    HttpRequest* request = nullptr;  // retained until delivered
    // The value of currentGeneration at send; deliver() drops the job if a shutdown has changed it
    // since.
    unsigned generation = 0;

    // Fixed at send, read by the worker.
    std::string url;
    // Shared with the request, so the worker can watch for a cancel without touching the request
    // itself.
    std::shared_ptr<std::atomic<bool>> cancelled;
    long connectTimeoutMs = 0;
    long requestTimeoutMs = 0;
    std::size_t maxBodyBytes = 0;
    std::string caFile;
    const std::atomic<bool>* stopping = nullptr;

    // Written by the worker, read on the engine thread after the hand-over.
    CURL* easy = nullptr;
    // Starts empty, which lets finish() tell whether curl wrote a message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::vector<char> body;
    bool bodyTooLarge = false;
    bool succeeded = false;
    long code = 0;
    std::string error;
};

struct HttpClient::Worker {
    std::mutex mutex;
    std::deque<std::shared_ptr<Job>> queue;  // guarded by mutex
    bool stopRequested = false;              // guarded by mutex
    std::atomic<bool> stopping{false};       // read by the transfers' progress callbacks
    CURLM* multi = nullptr;
    std::thread thread;
    // Engine thread only: sent, not yet delivered.
    std::set<std::shared_ptr<Job>> open;

    void run();
    bool start(const std::shared_ptr<Job>& job);
    void finish(Job& job, CURLcode result);
    void detach(Job& job);
    // The lambda holds a shared_ptr, so the job outlives the worker's own list until the engine
    // thread has run it.
    static void handOver(const std::shared_ptr<Job>& job) {
        runOnEngineThread([job] { HttpClient::deliver(job); });
    }

    static size_t onBody(char* data, size_t size, size_t count, void* userdata) {
        auto* job = static_cast<Job*>(userdata);
        size_t bytes = size * count;
        // A body of exactly the limit is accepted: with a limit of 100 and 90 bytes held, 10 more
        // are kept and 11 are refused. This also covers replies that do not state their length,
        // which CURLOPT_MAXFILESIZE_LARGE cannot refuse in advance.
        if (job->body.size() + bytes > job->maxBodyBytes) {
            job->bodyTooLarge = true;
            return 0;  // aborts the transfer
        }
        job->body.insert(job->body.end(), data, data + bytes);
        return bytes;
    }

    static int onProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* job = static_cast<Job*>(userdata);
        // A non-zero answer makes curl abort the transfer.
        return job->cancelled->load() || job->stopping->load() ? 1 : 0;
    }
};

// Runs on the worker thread. On false the job has its error text and no curl handle, and run()
// hands it over as a failure.
bool HttpClient::Worker::start(const std::shared_ptr<Job>& job) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        job->error = "could not create a transfer";
        return false;
    }
    job->easy = easy;
    job->stopping = &stopping;
    curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which is not usable with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect keeps the scheme's strength: https only ever to https.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(job->url) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job->connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job->requestTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job->caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, job->caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::onBody);
    // curl keeps this raw pointer and the one to errorBuffer, so the job must live until detach();
    // the worker's active list sees to that.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "brimwhisk/1.0");
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        job->easy = nullptr;
        job->error = "could not start the transfer";
        return false;
    }
    return true;
}

void HttpClient::Worker::detach(Job& job) {
    if (!job.easy) return;
    // The handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi, job.easy);
    curl_easy_cleanup(job.easy);
    job.easy = nullptr;
}

void HttpClient::Worker::finish(Job& job, CURLcode result) {
    // Must come before detach(), which destroys the handle being asked. The code stays 0 when no
    // response arrived.
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.code);
    if (result == CURLE_OK) {
        // A complete reply outside 200 to 299 is a failure that keeps its body: a 404 gives "HTTP
        // status 404" and the page sent with it.
        job.succeeded = job.code >= 200 && job.code < 300;
        if (!job.succeeded) job.error = format("HTTP status %ld", job.code);
    } else {
        // Checked first because onBody's refusal reaches here as a plain write error, which would
        // hide the real reason.
        if (job.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            job.error = format("response body larger than %zu bytes refused", job.maxBodyBytes);
        } else if (job.errorBuffer[0]) {
            job.error = job.errorBuffer;
        } else {
            job.error = curl_easy_strerror(result);
        }
        // A transfer that broke off hands on no partial body.
        job.body.clear();
        job.body.shrink_to_fit();
    }
    detach(job);
}

void HttpClient::Worker::run() {
    std::vector<std::shared_ptr<Job>> active;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopRequested) break;
            // Fills the free slots in the order of sending. A job that was cancelled while
            // waiting, or cannot start, is handed over at once and takes no slot.
            while (active.size() < static_cast<std::size_t>(kMaxParallel) && !queue.empty()) {
                std::shared_ptr<Job> job = std::move(queue.front());
                queue.pop_front();
                if (job->cancelled->load() || !start(job)) {
                    handOver(job);
                    continue;
                }
                active.push_back(std::move(job));
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        // A transfer that ended frees a slot for a waiting request.
        bool ended = false;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Both values are copied out because finish() removes the handle, after which the
            // message is no longer valid.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const std::shared_ptr<Job>& job) { return job->easy == easy; });
            if (it == active.end()) continue;
            finish(**it, result);
            handOver(*it);
            active.erase(it);
            ended = true;
        }
        // Cancelled transfers are dropped here without waiting for curl to call onProgress. They
        // are still handed over, because deliver() has to release the request.
        for (auto it = active.begin(); it != active.end();) {
            if ((*it)->cancelled->load()) {
                detach(**it);
                handOver(*it);
                it = active.erase(it);
                ended = true;
            } else {
                ++it;
            }
        }
        // Sleeps until there is network activity, a wake-up or one second has passed. It is
        // skipped after a transfer ended, so that a waiting request gets the free slot at once.
        if (!ended) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // On a stop, transfers are cut off and not handed over; their jobs remain in the open set for
    // shutdown() to deal with.
    for (auto& job : active) detach(*job);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { shutdown(false); }

HttpClient* HttpClient::getInstance() {
    auto& client = holder();
    if (!client) {
        static const bool initialised = [] {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            registerResetHook(5, &HttpClient::resetForTests);
            return true;
        }();
        (void)initialised;
        client.reset(new HttpClient());
    }
    return client.get();
}

void HttpClient::destroyInstance() {
    auto& client = holder();
    if (!client) return;
    // Releases the requests here; the destructor's own shutdown() then finds no worker and does
    // nothing.
    client->shutdown(true);
    client.reset();
}

void HttpClient::resetForTests() { destroyInstance(); }

// Ends the worker's poll early, so that a cancel flag just set is noticed without waiting out the
// second.
void HttpClient::wakeWorker() {
    auto& client = holder();
    if (client && client->worker_) curl_multi_wakeup(client->worker_->multi);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // The worker is created at the first send, and again at the first one after a shutdown.
    if (!worker_) {
        auto worker = std::make_unique<Worker>();
        worker->multi = curl_multi_init();
        if (!worker->multi) {
            log("HttpClient: could not start the network worker; GET %s dropped", request->getUrl().c_str());
            // The request has not been retained yet, so there is nothing to release, and its
            // callback is not called.
            return;
        }
        worker_ = std::move(worker);
        worker_->thread = std::thread([worker = worker_.get()] { worker->run(); });
        // At exit the worker must stop before the engine thread's queue, which
        // it posts to, is destroyed: make sure that queue exists, then
        // register the stop, so that the stop runs first.
        static const bool stopsAtExit = [] {
            runOnEngineThread([] {});
            std::atexit([] {
                if (auto& client = holder()) client->shutdown(false);
            });
            return true;
        }();
        (void)stopsAtExit;
    }
    // Balanced by the release in deliver(), or by shutdown(true) when the job is never delivered.
    request->retain();
    auto job = std::make_shared<Job>();
    job->request = request;
    job->generation = currentGeneration;
    job->url = request->getUrl();
    job->cancelled = request->cancelFlag();
    job->connectTimeoutMs = static_cast<long>(connectTimeout_.count());
    job->requestTimeoutMs = static_cast<long>(requestTimeout_.count());
    job->maxBodyBytes = maxBodyBytes_;
    job->caFile = caFile_;
    // Must precede the push, which moves the job pointer away.
    worker_->open.insert(job);
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->queue.push_back(std::move(job));
    }
    curl_multi_wakeup(worker_->multi);
}

std::size_t HttpClient::pendingCount() const { return worker_ ? worker_->open.size() : 0; }

void HttpClient::deliver(const std::shared_ptr<Job>& job) {
    // A stale job's request may already have been released, so it is not touched. Example: sent in
    // generation 1, then a shutdown makes it 2, and the late result ends here.
    if (job->generation != currentGeneration || !job->request) return;
    HttpClient* client = holder().get();
    if (client && client->worker_) client->worker_->open.erase(job);
    HttpRequest* request = job->request;
    // Cleared, and the job taken out of the open set, before the callback runs: if the callback
    // destroys the client, shutdown() does not release this request a second time.
    job->request = nullptr;
    if (!request->isCancelled()) {
        if (!job->succeeded) log("HttpClient: GET %s failed: %s", job->url.c_str(), job->error.c_str());
        const auto& callback = request->getResponseCallback();
        if (callback && request->isOwnerAlive()) {
            auto* response = new HttpResponse(request);
            response->setSucceed(job->succeeded);
            response->setResponseCode(job->code);
            response->setErrorBuffer(job->error);
            response->setResponseData(std::move(job->body));
            // A copy: the callback may replace the request's own.
            HttpRequest::ResponseCallback call = callback;
            call(client, response);
            response->release();
        }
    }
    // Reached for cancelled requests and dead owners too; only the callback is skipped for them.
    request->release();
}

void HttpClient::shutdown(bool releaseRequests) {
    if (!worker_) return;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stopRequested = true;
    }
    // Aborts transfers from inside curl's callbacks, while stopRequested ends the loop itself;
    // together they keep the join short.
    worker_->stopping = true;
    curl_multi_wakeup(worker_->multi);
    // The join comes before the cleanup because the worker uses the multi handle until run()
    // returns. After it, no new results can be posted.
    if (worker_->thread.joinable()) worker_->thread.join();
    curl_multi_cleanup(worker_->multi);
    ++currentGeneration;
    if (releaseRequests) {
        for (const auto& job : worker_->open) {
            if (!job->request) continue;
            HttpRequest* request = job->request;
            job->request = nullptr;
            request->release();
        }
    }
    worker_.reset();
}

}  // namespace bw
