// The loopback server the web tests run against.
#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

#include "support/loopback_server.h"

namespace {

TEST(LoopbackServer, AnswersFromItsTableAndRecordsRequests) {
    bwtest::LoopbackServer server;
    server.serve("/a", 200, "{\"x\":1}");
    server.serve("/err", 500, "oops", "text/plain");
    httplib::Client client("127.0.0.1", server.port());
    auto a = client.Get("/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->body, "{\"x\":1}");
    // A path outside the table still gets an answer, a 404, and is recorded in the request list
    // like the others.
    auto missing = client.Get("/nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(client.Get("/err")->status, 500);
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/a", "/nothing", "/err"}));
    EXPECT_EQ(server.requestCount("/a"), 1);
}

TEST(LoopbackServer, HoldsAnswersUntilReleased) {
    bwtest::LoopbackServer server;
    bwtest::LoopbackResponse slow;
    slow.body = "late";
    slow.hold = true;
    server.serve("/slow", slow);
    std::string body;
    // Get() blocks until the answer is released, so it needs a thread of its own while the test
    // looks at the server.
    std::thread asker([&] {
        httplib::Client client("127.0.0.1", server.port());
        auto r = client.Get("/slow");
        if (r) body = r->body;
    });
    // Without this wait the count below could be 0 merely because the request had not arrived yet.
    ASSERT_TRUE(server.waitForHeld(1));
    EXPECT_EQ(server.answeredCount(), 0);
    server.releaseHeld();
    // After the join the thread has finished with `body`, so it can be read without a lock.
    asker.join();
    EXPECT_EQ(body, "late");
    EXPECT_EQ(server.answeredCount(), 1);
}

TEST(LoopbackServer, BreaksADroppedAnswerOff) {
    bwtest::LoopbackServer server;
    bwtest::LoopbackResponse dropped;
    dropped.body = std::string(4096, 'x');
    // The connection breaks after 100 of the 4096 bytes.
    dropped.dropAfter = 100;
    server.serve("/drop", dropped);
    httplib::Client client("127.0.0.1", server.port());
    auto r = client.Get("/drop");
    // A failed request and a short body are both accepted; only the complete body is wrong.
    EXPECT_FALSE(r && r->body.size() == 4096);
}

TEST(LoopbackServer, ARefusedPortRefuses) {
    httplib::Client client("127.0.0.1", bwtest::LoopbackServer::refusedPort());
    // Limits the attempt to one second, so a port that stays silent cannot hold the test up.
    client.set_connection_timeout(1, 0);
    EXPECT_FALSE(client.Get("/"));
}

}  // namespace
