/*
 * Checks that configureEngine() carries a HostOptions into the engine's shared objects: the file
 * paths, the visible size and the web service host.
 */
#include "host/session.h"

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/platform/file_utils.h"
#include "popups/web_service_host.h"
#include "support/engine_test.h"

namespace {

class SessionTest : public bw::test::EngineTest {
protected:
    void TearDown() override {
        // The first test sets a web host of its own; putting it back keeps the second, which
        // expects BW_WEB_HOST, independent of the order they run in.
        resetWebServiceHost();
        EngineTest::TearDown();
    }
};

TEST_F(SessionTest, TheOptionsSetUpTheEngine) {
    HostOptions options;
    options.width = 720;
    options.height = 1280;
    options.assetsDir = "/opt/brimwhisk/assets";
    options.dataDir = "/tmp/brimwhisk-data";
    options.webHost = "http://127.0.0.1:8080";
    configureEngine(options);
    bw::FileUtils* files = bw::FileUtils::getInstance();
    // The folder was given without a slash at its end; the search path, like the writable path,
    // must have one.
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{"/opt/brimwhisk/assets/"});
    EXPECT_EQ(files->getWritablePath(), "/tmp/brimwhisk-data/");
    EXPECT_EQ(bw::Director::getInstance()->getVisibleSize(), bw::Size(720, 1280));
    EXPECT_EQ(webServiceUrl("/webservice/api/banner/55"), "http://127.0.0.1:8080/webservice/api/banner/55");
}

TEST_F(SessionTest, WithoutAWebHostTheBuildSettingStays) {
    HostOptions options;
    options.assetsDir = "/a";
    options.dataDir = "/b";
    configureEngine(options);
    EXPECT_EQ(webServiceHost(), BW_WEB_HOST);
}

}  // namespace
