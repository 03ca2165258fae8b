// The desktop host's Java side in this process: every call of the game's
// Java bridge reaching the desktop activity, and its answer reaching the
// game. One JVM for the whole program, started and stopped by the
// environment below (the sanitizer build checks the stop for leaks).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/jni/jni_helper.h"
#include "engine/scene/scene.h"
#include "host/desktop_java.h"
#include "support/game_test.h"
#include "support/loopback_server.h"
#include "support/tick_until.h"

namespace {

namespace fs = std::filesystem;

DesktopJava* java = nullptr;

class DesktopJavaEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        DesktopJavaOptions options;
        options.offline = true;
        owned_ = DesktopJava::start(options, error);
        ASSERT_NE(owned_, nullptr) << error;
        java = owned_.get();
    }
    void TearDown() override {
        java = nullptr;
        owned_.reset();
    }

private:
    std::unique_ptr<DesktopJava> owned_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new DesktopJavaEnvironment);

class DesktopActivityTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(java, nullptr);
        java->attachToEngine();
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        pictures = fs::path(writableDir) / "pictures";
        configure("", true);
        bw::Director::getInstance()->runWithScene(bw::Scene::create());
        tickFrames(1);
    }
    void TearDown() override {
        // The activity's state goes back to offline and not closing.
        configure("", true);
        AdmobHelper::setValueForCheckScreen("");
        GameTest::TearDown();
    }

    // The activity as the host starts it.
    void configure(const std::string& webHost, bool offline) {
        ASSERT_TRUE(bw::JniHelper::callStaticVoidMethod(
            BW_ACTIVITY_CLASS, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZ)V", webHost,
            writableDir, pictures.string(), jboolean(offline), jboolean(false)));
        java->waitForProbe();
    }

    fs::path pictures;
};

TEST_F(DesktopActivityTest, TheConnectionTestAnswersByTheWebHost) {
    bwtest::LoopbackServer server;
    const struct {
        const char* name;
        std::string host;
        bool offline;
        bool connected;
    } cases[] = {
        {"a web host that answers", server.baseUrl(), false, true},
        {"the same host, offline", server.baseUrl(), true, false},
        {"a web host that does not answer", "http://127.0.0.1:" + std::to_string(bwtest::LoopbackServer::refusedPort()),
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        configure(c.host, c.offline);
        // The first call answers at once with the probe's result and starts
        // another probe, which changes nothing here.
        EXPECT_EQ(AdmobHelper::isInternetConnected(), c.connected);
        EXPECT_EQ(java->waitForProbe(), c.connected);
        EXPECT_EQ(server.requests().empty(), c.offline || !c.connected);
    }
}

// No ads on the desktop: every question about an interstitial is answered
// "none is ready", and the game goes on.
TEST_F(DesktopActivityTest, InterstitialsAreNeverReady) {
    const struct {
        const char* name;
        void (*call)();
    } cases[] = {
        {"isAvailAd", &AdmobHelper::isAvailAd},
        {"loadAdmob", &AdmobHelper::loadAdmob},
        {"loadChartBoost", &AdmobHelper::loadChartBoost},
        {"hideAd", &AdmobHelper::hideAd},
        {"showAd", &AdmobHelper::showAd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        isAvail = true;
        c.call();
        const bool answersAds = std::string(c.name) != "hideAd" && std::string(c.name) != "showAd";
        EXPECT_EQ(isAvail.load(), !answersAds);
        tickFrames(2);
        EXPECT_FALSE(bw::Director::getInstance()->isEnded());
    }
}

// The exit alert on a phone with an interstitial: "closeApp", then the ad;
// with none to show the desktop ends the game.
TEST_F(DesktopActivityTest, AClosingAppEndsTheGameWhenTheAdIsAskedFor) {
    AdmobHelper::setValueForCheckScreen("closeApp");
    EXPECT_FALSE(bw::Director::getInstance()->isEnded());
    AdmobHelper::loadAdmob();
    EXPECT_TRUE(bw::test::tickUntil([] { return bw::Director::getInstance()->isEnded(); }, 5));
}

TEST_F(DesktopActivityTest, TheStartUpRequestIsAnsweredWithoutTrouble) {
    // initGameViaNative -> AdmobHelper::loadApp -> the activity's loadApp.
    EXPECT_TRUE(bw::JniHelper::callStaticVoidMethod(BW_ACTIVITY_CLASS, "initGameViaNative", "()V"));
    AdmobHelper::showMoreApps("https://store.example.com/app");  // no display: logged only
    AdmobHelper::showMoreApps("javascript:alert(1)");             // refused
}

TEST_F(DesktopActivityTest, SharingCopiesThePhotoIntoThePicturesFolder) {
    // Nothing to share yet: nothing copied.
    AdmobHelper::ShareImageJNI();
    EXPECT_FALSE(fs::exists(pictures));

    const std::string photo = "\xff\xd8\xff\xe0 not really a JPEG";
    std::ofstream(fs::path(writableDir) / "RenderedImage.jpg", std::ios::binary) << photo;
    AdmobHelper::ShareImageJNI();
    AdmobHelper::ShareImageJNI();
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(pictures)) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        EXPECT_EQ(copy.extension(), ".jpg");
        EXPECT_EQ(copy.filename().string().rfind("brimwhisk-", 0), 0u);
        std::ifstream in(copy, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), photo);
    }
}

TEST(DesktopPicturesDirTest, TheXdgFolderElseThePicturesFolderAtHome) {
    const char* home = std::getenv("HOME");
    ::setenv("XDG_PICTURES_DIR", "/data/pics", 1);
    EXPECT_EQ(desktopPicturesDir(), "/data/pics");
    ::setenv("XDG_PICTURES_DIR", "", 1);
    EXPECT_EQ(desktopPicturesDir(), std::string(home ? home : ".") + "/Pictures");
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(desktopPicturesDir(), std::string(home ? home : ".") + "/Pictures");
}

}  // namespace
