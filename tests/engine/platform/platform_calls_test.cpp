/*
 * Tests the calls through which the engine reaches its host: message boxes, links, application
 * start-up and the window's GL attributes. Handlers stand in for the host and note what they
 * receive, which is compared with the engine's own record of the calls. Much of this state is
 * static, so the fixture resets the engine before and after each test, and some tests reset midway
 * to see what is cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/gl_view.h"

namespace {

class PlatformCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        bw::resetEngineForTests();
        bw::startLogCapture();
    }
    void TearDown() override {
        bw::stopLogCapture();
        bw::resetEngineForTests();
    }
};

// Notes its callbacks in order, so a test can compare the whole sequence at once.
struct TestApp : bw::Application {
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override { calls.push_back("launch"); return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        bw::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0});
    }
};

TEST_F(PlatformCallsTest, MessageBoxIsRecordedLoggedAndHandedToTheHost) {
    std::vector<std::string> shown;
    // The handler gets the text first and the title second; they are stored as title|text so that
    // a swap would show.
    bw::Device::setMessageBoxHandler([&](const std::string& text, const std::string& title) { shown.push_back(title + "|" + text); });
    bw::Device::messageBox("", "No Ad to show");
    // The Java side calls in from its own thread.
    std::thread([] { bw::Device::messageBox("body", "Second"); }).join();
    // Read after the join, so the box from the other thread is already recorded.
    const auto boxes = bw::Device::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "No Ad to show");
    EXPECT_EQ(boxes[0].text, "");
    EXPECT_EQ(boxes[1].text, "body");
    EXPECT_EQ(shown, (std::vector<std::string>{"No Ad to show|", "Second|body"}));
    EXPECT_TRUE(bw::logContains("No Ad to show"));

    bw::resetEngineForTests();
    EXPECT_TRUE(bw::Device::recordedMessageBoxes().empty());
    bw::Device::messageBox("after reset", "t");  // no handler: recorded only
    // Still two: the reset dropped the handler as well as the record. That matters because the
    // handler refers to a local vector of this test.
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PlatformCallsTest, OpenURLRecordsEveryCallAndOpensOnlyWebAndStoreLinks) {
    TestApp app;
    std::vector<std::string> opened;
    bw::Application::setOpenURLHandler([&](const std::string& url) { opened.push_back(url); return true; });
    struct Case { const char* url; bool opens; };
    // The upper-case HTTP row shows that the scheme is matched without regard to case. The empty
    // string and the text without a scheme are refused like the schemes not allowed.
    const Case cases[] = {
        {"https://www.facebook.com/tovaline", true},
        {"HTTP://example.com/a?b=c", true},
        {"market://details?id=x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"no scheme at all", false},
        {"", false},
    };
    std::vector<std::string> all, expectedOpened;
    for (const Case& c : cases) {
        EXPECT_EQ(bw::Application::getInstance()->openURL(c.url), c.opens) << c.url;
        all.push_back(c.url);
        if (c.opens) expectedOpened.push_back(c.url);
    }
    // Refused links are in the record too, in call order, whereas the handler saw just the three
    // that may open.
    EXPECT_EQ(bw::Application::recordedOpenURLs(), all);
    EXPECT_EQ(opened, expectedOpened);
    EXPECT_TRUE(bw::logContains("openURL: https://www.facebook.com/tovaline"));
    EXPECT_TRUE(bw::logContains("openURL refused"));
}

TEST_F(PlatformCallsTest, OpenURLWithoutAHostReportsFailure) {
    TestApp app;
    EXPECT_FALSE(app.openURL("https://example.com"));
    // With no handler even an allowed link reports false, yet the call is still recorded.
    EXPECT_EQ(bw::Application::recordedOpenURLs().size(), 1u);
}

TEST_F(PlatformCallsTest, ApplicationInstanceLivesWithTheObjectAndLaunchAsksForAttrsFirst) {
    // No application exists until one is constructed, and the inner scope ends its life before the
    // last check.
    EXPECT_EQ(bw::Application::getInstance(), nullptr);
    {
        TestApp app;
        EXPECT_EQ(bw::Application::getInstance(), &app);
        EXPECT_TRUE(app.launch());
        bw::Application* base = &app;
        base->applicationDidEnterBackground();
        base->applicationWillEnterForeground();
        // "attrs" comes before "launch": the attributes have to be known before start-up code
        // makes a window.
        EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
        EXPECT_EQ(bw::GLView::getGLContextAttrs(), (bw::GLContextAttrs{8, 8, 8, 8, 24, 8, 0}));
    }
    EXPECT_EQ(bw::Application::getInstance(), nullptr);
}

TEST_F(PlatformCallsTest, GLViewKeepsItsNameAndResetRestoresDefaultAttrs) {
    bw::GLView* view = bw::GLView::create("Brimwhisk");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Brimwhisk");
    bw::GLView::setGLContextAttrs({5, 6, 5, 0, 16, 0, 4});
    // The seventh value is the multisampling count, here 4, which differs from the default
    // restored below.
    EXPECT_EQ(bw::GLView::getGLContextAttrs().multisamplingCount, 4);
    bw::resetEngineForTests();
    EXPECT_EQ(bw::GLView::getGLContextAttrs(), bw::GLContextAttrs());
    // The test took no reference of its own to the view, so draining the pool lets it go.
    bw::AutoreleasePool::instance().drain();
}

}  // namespace

namespace {

TEST_F(PlatformCallsTest, DirectorHoldsTheGLViewUntilReset) {
    bw::Director* director = bw::Director::getInstance();
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    bw::GLView* view = bw::GLView::create("Brimwhisk");
    // The director takes its own reference here. It must do so before the drain, which drops the
    // one held by the pool.
    director->setOpenGLView(view);
    bw::AutoreleasePool::instance().drain();  // the director's reference keeps it
    ASSERT_EQ(director->getOpenGLView(), view);
    EXPECT_EQ(view->getViewName(), "Brimwhisk");
    bw::resetEngineForTests();
    // The director is fetched again, so the check does not rely on the old pointer surviving the
    // reset.
    EXPECT_EQ(bw::Director::getInstance()->getOpenGLView(), nullptr);
}

}  // namespace
