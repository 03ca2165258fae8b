/*
 * Work posted to the engine thread waits for the next tick, runs in the order it was posted and is
 * dropped by a reset. The tests count ticks and watch variables that the posted lambdas capture by
 * reference.
 */
#include <thread>
#include <vector>

#include "engine/base/engine_thread.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace bw {
namespace {

using EngineThreadTest = test::EngineTest;

TEST_F(EngineThreadTest, WorkPostedFromAnotherThreadRunsInTheNextTickInOrder) {
    runEmptyScene();
    std::vector<int> ran;
    std::thread worker([&] {
        // i is captured by value because the loop is over when the work runs.
        for (int i = 0; i < 3; ++i) runOnEngineThread([&ran, i] { ran.push_back(i); });
    });
    // Joining first means all three posts are queued before the check and the tick, with no race
    // on ran.
    worker.join();
    EXPECT_TRUE(ran.empty());
    test::tickFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(EngineThreadTest, WorkPostedByWorkWaitsForTheFollowingTick) {
    int outer = 0, inner = 0;
    runOnEngineThread([&] {
        ++outer;
        runOnEngineThread([&] { ++inner; });
    });
    test::tickFrames(1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    test::tickFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(EngineThreadTest, ResetDropsWorkLeftOver) {
    int ran = 0;
    runOnEngineThread([&] { ++ran; });
    // Setting up again resets the engine while the work is still queued.
    test::EngineTest::SetUp();
    test::tickFrames(1);
    EXPECT_EQ(ran, 0);
}

TEST(LogTest, CapturesFormattedLines) {
    startLogCapture();
    bw::log("Vec2(%f,%f)", 1.5, -2.0);
    bw::log("%s - Response code: %lu", "onHttpRequestCompleted", 404ul);
    EXPECT_EQ(capturedLog(), (std::vector<std::string>{"Vec2(1.500000,-2.000000)",
                                                       "onHttpRequestCompleted - Response code: 404"}));
    EXPECT_TRUE(logContains("code: 404"));
    stopLogCapture();
    EXPECT_FALSE(logContains("code: 404"));
    // Three digits, the bar and 300 letters make 304, so long text is not cut.
    EXPECT_EQ(bw::format("%03d|%s", 7, std::string(300, 'x').c_str()).size(), 304u);
}

}  // namespace
}  // namespace bw
