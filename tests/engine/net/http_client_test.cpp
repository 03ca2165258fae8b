// The HTTP client against the loopback server: answers, failures, limits,
// completion order, cancellation and shutdown with transfers in flight.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "support/self_signed_certificate.h"
#include "support/tick_until.h"

namespace {
// Set in a child process just before it exits; read by the leak checker.
bool leakCheckOff = false;
}  // namespace

// LeakSanitizer looks this function up by its C name when the process exits and skips its check if
// the result is not zero.
extern "C" int __lsan_is_turned_off() { return leakCheckOff ? 1 : 0; }

namespace {

using bw::HttpClient;
using bw::HttpRequest;
using bw::HttpResponse;
using bwtest::LoopbackResponse;
using bwtest::LoopbackServer;

// What a callback saw, copied out of the response so that a test can read it later. A code of -1
// means that no callback has run.
struct Answer {
    bool called = false;
    bool ok = false;
    long code = -1;
    std::string error;
    std::string body;
    std::string tag;
    std::thread::id thread;
};

class HttpClientTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bw::startLogCapture();
    }
    void TearDown() override {
        bw::stopLogCapture();
        EngineTest::TearDown();
    }

    HttpClient* client() { return HttpClient::getInstance(); }

    // Sends a GET whose answer lands in `answer`; the request is released
    // right after sending, as the game does.
    HttpRequest* get(const std::string& url, std::shared_ptr<Answer> answer, const std::string& tag = "") {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setTag(tag);
        // The callback holds its own share of the answer, so one that comes after the test has
        // given up still writes to live memory.
        request->setResponseCallback([answer](HttpClient*, HttpResponse* response) {
            answer->called = true;
            answer->ok = response->isSucceed();
            answer->code = response->getResponseCode();
            answer->error = response->getErrorBuffer();
            answer->body = response->dataAsString();
            answer->tag = response->getHttpRequest()->getTag();
            answer->thread = std::this_thread::get_id();
        });
        client()->send(request);
        // From here the client holds the request until it is delivered, so the returned pointer is
        // good only until a tick may complete it. A caller that needs it longer must retain it
        // first.
        request->release();
        return request;
    }

    // Ticks the engine until the callback has run, because completions are handed over only in a
    // tick. If none comes, the answer is returned with called still false.
    Answer fetch(const std::string& url) {
        auto answer = std::make_shared<Answer>();
        get(url, answer);
        EXPECT_TRUE(bw::test::tickUntil([&] { return answer->called; }, 10)) << url;
        return *answer;
    }

    // Waits on the pending count and not on callbacks, since cancelled requests leave the count
    // without calling back.
    bool settled() { return bw::test::tickUntil([&] { return client()->pendingCount() == 0; }, 10); }

    LoopbackServer server_;
};

// The target goes out as given, so it can be a path on the same server or a full URL with another
// scheme.
std::string redirect(LoopbackServer& server, const std::string& from, const std::string& to) {
    LoopbackResponse moved;
    moved.status = 302;
    moved.location = to;
    server.serve(from, moved);
    return from;
}

TEST_F(HttpClientTest, AnswersAndFailuresTable) {
    const std::size_t limit = HttpClient::kDefaultMaxBodyBytes;
    server_.serve("/ok", 200, "{\"banner1\":[]}");
    server_.serve("/created", 201, "");
    server_.serve("/error", 500, "oops", "text/plain");
    // The connection drops after 100 of 4096 bytes. That has to count as a failure, and the part
    // already received must not be handed over.
    LoopbackResponse truncated;
    truncated.body = std::string(4096, 't');
    truncated.dropAfter = 100;
    server_.serve("/truncated", truncated);
    server_.serve("/huge", 200, std::string(limit + 1, 'h'), "image/png");
    // A chunked answer does not announce its length, so the limit has to be enforced while the
    // data comes in.
    LoopbackResponse hugeChunked;
    hugeChunked.body = std::string(limit + 1, 'c');
    hugeChunked.chunked = true;
    server_.serve("/huge-chunked", hugeChunked);
    // Exactly the limit passes; the bodies one byte longer fail.
    server_.serve("/at-limit", 200, std::string(limit, 'l'), "image/png");
    redirect(server_, "/loop", "/loop");
    redirect(server_, "/r1", "/r2");
    redirect(server_, "/r2", "/r3");
    redirect(server_, "/r3", "/ok");
    redirect(server_, "/r0", "/r1");
    redirect(server_, "/to-file", "file:///etc/hostname");

    struct Case {
        std::string url;
        bool ok;
        long code;  // -1: any
        std::string body;
        std::string errorPart;
    };
    // An HTTP error such as 404 keeps its status and body, while a failed transfer gives an empty
    // body. Code 0 belongs to requests that never got an answer. An empty error part matches any
    // text, but the error itself must still not be empty.
    const std::vector<Case> cases = {
        {server_.url("/ok"), true, 200, "{\"banner1\":[]}", ""},
        {server_.url("/created"), true, 201, "", ""},
        {server_.url("/missing"), false, 404, "<html><body>404 Not Found</body></html>", "HTTP status 404"},
        {server_.url("/error"), false, 500, "oops", "HTTP status 500"},
        {server_.url("/truncated"), false, -1, "", ""},
        {server_.url("/huge"), false, -1, "", "larger than 8388608 bytes"},
        {server_.url("/huge-chunked"), false, -1, "", "larger than 8388608 bytes"},
        {server_.url("/at-limit"), true, 200, std::string(limit, 'l'), ""},
        {server_.url("/loop"), false, -1, "", "redirects"},
        {server_.url("/r1"), true, 200, "{\"banner1\":[]}", ""},  // three redirects
        {server_.url("/r0"), false, -1, "", "redirects"},         // four
        {server_.url("/to-file"), false, -1, "", ""},
        {"file:///etc/hostname", false, 0, "", ""},
        {"ftp://127.0.0.1/x", false, 0, "", ""},
        {"", false, 0, "", ""},
        {LoopbackServer::refusedUrl("/x"), false, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        bw::startLogCapture();
        Answer a = fetch(c.url);
        ASSERT_TRUE(a.called);
        EXPECT_EQ(a.ok, c.ok);
        if (c.code >= 0) {
            EXPECT_EQ(a.code, c.code);
        }
        // The size is compared first, and the bodies only as true or false, so a mismatch does not
        // print megabytes.
        EXPECT_EQ(a.body.size(), c.body.size());
        EXPECT_TRUE(a.body == c.body);
        if (c.ok) {
            EXPECT_EQ(a.error, "");
        } else {
            EXPECT_NE(a.error, "");
            EXPECT_NE(a.error.find(c.errorPart), std::string::npos) << a.error;
            EXPECT_TRUE(bw::logContains("HttpClient: GET " + c.url + " failed: " + a.error));
        }
    }
    // The first request plus three followed redirects makes four; the fourth redirect is refused.
    EXPECT_EQ(server_.requestCount("/loop"), 1 + HttpClient::kMaxRedirects);
}

TEST_F(HttpClientTest, ASlowAnswerTimesOut) {
    LoopbackResponse slow;
    slow.hold = true;
    server_.serve("/slow", slow);
    client()->setRequestTimeout(std::chrono::milliseconds(300));
    auto started = std::chrono::steady_clock::now();
    Answer a = fetch(server_.url("/slow"));
    // The bound is far above the 300 ms timeout to allow for a slow machine, yet still shows that
    // the wait was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.error.find("timed out"), std::string::npos) << a.error;
    // Lets the server finish the answer it is still holding.
    server_.releaseHeld();
}

TEST_F(HttpClientTest, CompletionsRunOnTheEngineThreadInATick) {
    server_.serve("/ok", 200, "x");
    auto answer = std::make_shared<Answer>();
    get(server_.url("/ok"), answer, "GET test1");
    ASSERT_TRUE(server_.waitForAnswered(1));
    // Gives the client's worker time to take in the answer, so that only the missing tick can be
    // what holds the callback back.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(answer->called) << "no tick has run yet";
    ASSERT_TRUE(bw::test::tickUntil([&] { return answer->called; }));
    EXPECT_EQ(answer->thread, std::this_thread::get_id());
    EXPECT_EQ(answer->tag, "GET test1");
    EXPECT_EQ(client()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, CompletionsComeInTheOrderTheAnswersArrive) {
    LoopbackResponse slow;
    slow.body = "slow";
    slow.hold = true;
    server_.serve("/slow", slow);
    server_.serve("/fast", 200, "fast");
    std::vector<std::string> order;
    auto sendOne = [&](const std::string& path) {
        auto* request = HttpRequest::create();
        request->setUrl(server_.url(path));
        request->setResponseCallback([&order](HttpClient*, HttpResponse* r) { order.push_back(r->dataAsString()); });
        client()->send(request);
    };
    sendOne("/slow");
    // The slow request has to be at the server before the fast one is sent, or the order of
    // sending would prove nothing.
    ASSERT_TRUE(server_.waitForHeld(1));
    sendOne("/fast");
    ASSERT_TRUE(bw::test::tickUntil([&] { return order.size() == 1; }));
    server_.releaseHeld();
    ASSERT_TRUE(bw::test::tickUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

// With three times as many requests as transfers allowed at once, two thirds have to wait for a
// free place. Each answer carries its own number, so mixed-up bodies would show.
TEST_F(HttpClientTest, MoreRequestsThanParallelTransfersAllComplete) {
    constexpr int kCount = 3 * HttpClient::kMaxParallel;
    std::vector<std::shared_ptr<Answer>> answers;
    for (int i = 0; i < kCount; ++i) {
        server_.serve("/item" + std::to_string(i), 200, std::to_string(i));
        answers.push_back(std::make_shared<Answer>());
        get(server_.url("/item" + std::to_string(i)), answers.back());
    }
    ASSERT_TRUE(settled());
    for (int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(answers[i]->ok) << i;
        EXPECT_EQ(answers[i]->body, std::to_string(i));
    }
}

// A server that holds every answer sees no more than the parallel limit of
// requests at once; the rest wait their turn and all complete.
TEST_F(HttpClientTest, NoMoreThanTheParallelLimitAreOpenAtOnce) {
    constexpr int kLimit = HttpClient::kMaxParallel;
    constexpr int kCount = 3 * kLimit;
    LoopbackResponse held;
    held.hold = true;
    held.body = "late";
    std::vector<std::shared_ptr<Answer>> answers;
    for (int i = 0; i < kCount; ++i) {
        server_.serve("/held" + std::to_string(i), held);
        answers.push_back(std::make_shared<Answer>());
        get(server_.url("/held" + std::to_string(i)), answers.back());
    }
    // Works in three waves of the limit's size. After the first, answered is 0 and the pending
    // count must fall to 2 * kLimit; after the last it must reach 0.
    for (int answered = 0; answered < kCount; answered += kLimit) {
        ASSERT_TRUE(server_.waitForHeld(kLimit)) << answered;
        // A request past the limit would arrive while the others are held.
        EXPECT_FALSE(server_.waitForHeld(kLimit + 1, 300)) << answered;
        EXPECT_EQ(server_.heldCount(), kLimit);
        server_.releaseHeld();
        // The server's count of answers runs on over the waves, so the wait is for the running
        // total.
        ASSERT_TRUE(server_.waitForAnswered(answered + kLimit));
        ASSERT_TRUE(bw::test::tickUntil([&] { return client()->pendingCount() == std::size_t(kCount - answered - kLimit); }));
    }
    for (const auto& answer : answers) EXPECT_EQ(answer->body, "late");
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBackAndItsTransferIsAborted) {
    LoopbackResponse slow;
    slow.hold = true;
    server_.serve("/slow", slow);
    server_.serve("/ok", 200, "ok");

    auto inFlight = std::make_shared<Answer>();
    HttpRequest* request = get(server_.url("/slow"), inFlight);
    // The helper has given up its reference and the client drops its own on delivery, so the test
    // takes one to be able to cancel later.
    request->retain();
    ASSERT_TRUE(server_.waitForHeld(1));
    request->cancel();
    request->release();
    // Delivered (and released) without the server ever answering.
    ASSERT_TRUE(settled());

    // Cancelled before the worker even started it.
    auto early = std::make_shared<Answer>();
    get(server_.url("/ok"), early)->cancel();
    // Cancelled after the answer came but before the tick that would run it.
    auto late = std::make_shared<Answer>();
    HttpRequest* lateRequest = get(server_.url("/ok"), late);
    lateRequest->retain();
    ASSERT_TRUE(server_.waitForAnswered(1));
    // Time for the worker to take in the answer, while no tick runs that could deliver it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lateRequest->cancel();
    lateRequest->release();
    ASSERT_TRUE(settled());

    // Releases the held answer and runs some ticks, to give a wrong callback the chance to show up
    // before the checks.
    server_.releaseHeld();
    bw::test::tickFrames(10);
    EXPECT_FALSE(inFlight->called);
    EXPECT_FALSE(early->called);
    EXPECT_FALSE(late->called);
    EXPECT_FALSE(bw::logContains("failed")) << "a cancel is not a failure";
    // The client goes on serving.
    EXPECT_TRUE(fetch(server_.url("/ok")).ok);
}

TEST_F(HttpClientTest, AGuardedRequestCallsBackOnlyWhileItsOwnerLives) {
    server_.serve("/ok", 200, "ok");
    for (bool ownerLeaves : {false, true}) {
        SCOPED_TRACE(ownerLeaves);
        // The guard's value does not matter, only whether the owner is still alive when the
        // completion is due.
        auto owner = std::make_shared<int>(0);
        auto answer = std::make_shared<Answer>();
        get(server_.url("/ok"), answer)->setOwnerGuard(owner);
        // The last owner goes while the request is open. The request still completes and leaves
        // the pending count, but its callback is skipped.
        if (ownerLeaves) owner.reset();
        ASSERT_TRUE(settled());
        EXPECT_EQ(answer->called, !ownerLeaves);
    }
}

TEST_F(HttpClientTest, ShutdownWithTransfersInFlightIsQuickAndSilent) {
    LoopbackResponse slow;
    slow.hold = true;
    server_.serve("/slow", slow);
    std::vector<std::shared_ptr<Answer>> answers;
    for (int i = 0; i < HttpClient::kMaxParallel + 2; ++i) {  // some still queued
        answers.push_back(std::make_shared<Answer>());
        get(server_.url("/slow"), answers.back());
    }
    // At this point the limit's worth of transfers is held by the server and two requests are
    // still waiting in the client.
    ASSERT_TRUE(server_.waitForHeld(HttpClient::kMaxParallel));

    auto started = std::chrono::steady_clock::now();
    // The server holds every answer, so the reset can be quick only if it aborts the transfers and
    // does not wait for them.
    bw::resetEngineForTests();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    server_.releaseHeld();
    bw::test::tickFrames(30);
    for (const auto& a : answers) EXPECT_FALSE(a->called);

    // A fresh client after the shutdown, with the default limits again.
    EXPECT_EQ(client()->getRequestTimeout(), HttpClient::kDefaultRequestTimeout);
    server_.serve("/ok", 200, "ok");
    EXPECT_TRUE(fetch(server_.url("/ok")).ok);
    HttpClient::destroyInstance();
}

// A process that exits with a transfer in flight stops its worker before
// the engine's statics go: it exits at once, without a crash. The child is
// a fresh run of this program (not a bare fork of one with server threads,
// whose locks could be held at the fork), with a server of its own.
TEST_F(HttpClientTest, AProcessExitsCleanlyWithATransferInFlight) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LoopbackResponse slow;
    slow.hold = true;
    server_.serve("/slow", slow);
    // The exit code tells what happened: 3 if the callback ran, 4 if the request never reached the
    // server, 0 if the process ended normally. The failures leave through _Exit, which skips
    // static destructors, while the good path uses exit, which runs them and so puts the worker's
    // shutdown to the test.
    EXPECT_EXIT(
        {
            auto* request = new HttpRequest();
            request->setUrl(server_.url("/slow"));
            request->setResponseCallback([](HttpClient*, HttpResponse*) { std::_Exit(3); });
            HttpClient::getInstance()->send(request);
            request->release();
            if (!bw::test::tickUntil([&] { return server_.waitForHeld(1, 0); }, 10)) std::_Exit(4);
            ::alarm(10);  // a hang at exit ends in SIGALRM, not in the ctest timeout
            leakCheckOff = true;  // the open request is left to the process's end
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// HTTPS against a server with a certificate made for 127.0.0.1: refused
// unless trusted, and refused for another host name even when trusted.
TEST_F(HttpClientTest, HttpsChecksTheCertificateAndTheHostName) {
    bwtest::SelfSignedCertificate identity;
    ASSERT_TRUE(identity.valid());
    LoopbackServer secure(identity);
    secure.serve("/ok", 200, "secret");
    // Makes sure the server speaks TLS, or the checks below would mean nothing.
    ASSERT_EQ(secure.url("/ok").rfind("https://", 0), 0u);

    Answer untrusted = fetch(secure.url("/ok"));
    EXPECT_FALSE(untrusted.ok);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
    EXPECT_EQ(untrusted.body, "");

    // The refusal came first on purpose: the same client must accept the server once its
    // certificate is trusted.
    client()->setCaFile(identity.certificateFile());
    Answer trusted = fetch(secure.url("/ok"));
    EXPECT_TRUE(trusted.ok) << trusted.error;
    EXPECT_EQ(trusted.body, "secret");

    // Same server, port and trusted certificate, with only the name changed, so the failure can
    // come from nothing but the host name check.
    Answer otherName = fetch("https://localhost:" + std::to_string(secure.port()) + "/ok");
    EXPECT_FALSE(otherName.ok);
    EXPECT_NE(otherName.error.find("localhost"), std::string::npos) << otherName.error;
    // Close the kept-alive connection before the server stops, or its
    // stop waits for the keep-alive to time out.
    HttpClient::destroyInstance();
}

// Redirects keep the scheme's strength: from https only to https.
TEST_F(HttpClientTest, AnHttpsRequestIsNeverRedirectedToHttp) {
    bwtest::SelfSignedCertificate identity;
    ASSERT_TRUE(identity.valid());
    LoopbackServer secure(identity);
    client()->setCaFile(identity.certificateFile());
    secure.serve("/ok", 200, "secure");
    server_.serve("/ok", 200, "plain");
    redirect(secure, "/down", server_.url("/ok"));
    // Serves the row whose scheme is written in capitals: the first five characters, "https", are
    // replaced by "HTTPS". Schemes ignore case, so that spelling must be just as strict.
    redirect(secure, "/DOWN", server_.url("/ok"));
    redirect(secure, "/same", secure.url("/ok"));
    // Going up from http to https is allowed; only the way down is refused.
    redirect(server_, "/up", secure.url("/ok"));
    redirect(server_, "/plain", server_.url("/ok"));
    const struct {
        std::string url;
        bool ok;
        std::string body;
    } cases[] = {
        {secure.url("/down"), false, ""},
        {"HTTPS" + secure.url("/DOWN").substr(5), false, ""},
        {secure.url("/same"), true, "secure"},
        {server_.url("/up"), true, "secure"},
        {server_.url("/plain"), true, "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Answer a = fetch(c.url);
        EXPECT_EQ(a.ok, c.ok) << a.error;
        EXPECT_EQ(a.body, c.body);
    }
    // Both refused redirects must stop before a connection to the plain server is made, and "/up"
    // ends at the other one, so "/plain" accounts for the single request.
    EXPECT_EQ(server_.requestCount("/ok"), 1) << "only the plain redirect reached the http server";
    HttpClient::destroyInstance();
}

}  // namespace
