// The Java bridge against a real JVM: the game's shared library is loaded by
// Java (System.load runs JNI_OnLoad), the native callbacks are called from
// Java, and every AdmobHelper call is checked against what Java recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/admob_helper.h"
#include "app/app_delegate.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/jni/jni_helper.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/storage/user_default.h"
#include "support/admob_call_cases.h"
#include "support/java_side.h"
#include "support/jvm_leak_suppressions.h"

namespace {

// Drives the JNI bridge in both directions. Static Java methods fire the native callbacks, whose
// effects are read from the game's globals, the settings, the recorded message boxes and the
// director; calls from native code into Java are read back through takeJavaCalls(). Some effects
// are in place when the Java call returns, while the message box and the end of the director
// appear after tick(), which stands for the engine thread's next frame. Game and engine state is
// reset around each test, but the library is loaded once for the whole process.
constexpr const char* kActivity = "com/tovaline/brimwhisk/AppActivity";
constexpr const char* kFeedback = "com/tovaline/brimwhisk/Feedback";

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        bw::test::keepJvmLeakSuppressions();
        resetGameGlobalsForTests();
        AdmobHelper::setActivityClassForTests("");
        bw::resetEngineForTests();
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwhisk-jni-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own mutable buffer.
        // The new folder keeps one test's settings file away from another's.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        bw::FileUtils::getInstance()->setWritablePath(dir);
        // A function-local static, so the load and its JNI_OnLoad happen in the first test's
        // set-up. A failed load stays false and stops the later tests at the next line too.
        static const bool loaded = bw::test::callStaticVoidWithString(kActivity, "loadLibrary", BW_JNI_LIBRARY);
        ASSERT_TRUE(loaded);
        // Comes after the load, so that calls recorded up to here do not count towards the test.
        bw::test::resetJavaSideForTests();
    }
    void TearDown() override {
        bw::resetEngineForTests();
        resetGameGlobalsForTests();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(dir, ignored);
    }
    // A failed ASSERT here leaves this helper and not the test, which then runs on with the
    // failure recorded.
    static void callJava(const char* cls, const char* method) { ASSERT_TRUE(bw::test::callStaticVoid(cls, method)); }
    static void tick() { bw::Director::getInstance()->tick(1.0f / 60.0f); }
    bw::UserDefault* store() { return bw::UserDefault::getInstance(); }
    std::string dir;
};

TEST_F(JavaBridgeTest, LoadingTheLibraryStoredTheVmAndMadeTheDelegate) {
    EXPECT_NE(bw::JniHelper::getJavaVM(), nullptr);
    EXPECT_NE(heldAppDelegate(), nullptr);
}

TEST_F(JavaBridgeTest, AvailabilityCallbacksSetTheFlagLastOneWins) {
    callJava(kActivity, "AvailAd");
    EXPECT_TRUE(isAvail);
    callJava(kActivity, "NotAvailAd");
    EXPECT_FALSE(isAvail);
}

TEST_F(JavaBridgeTest, RewardCallbackStoresBothKeysAndTheNextLaunchClearsOnlyTheItemKey) {
    callJava(kActivity, "myCppFunction");
    // A second reward still stores item 1's key and does not move on to another item.
    callJava(kActivity, "myCppFunction");
    EXPECT_TRUE(store()->getBoolForKey("V4VC_PlayVideo1"));
    EXPECT_TRUE(store()->getBoolForKey("V4VC_VideoAdd"));
    EXPECT_FALSE(store()->getBoolForKey("V4VC_PlayVideo0"));
    ASSERT_NE(heldAppDelegate(), nullptr);
    // Runs the start handler on the delegate already held, without making a new one.
    heldAppDelegate()->applicationDidFinishLaunching();  // the next launch
    EXPECT_FALSE(store()->getBoolForKey("V4VC_PlayVideo1"));
    EXPECT_TRUE(store()->getBoolForKey("V4VC_VideoAdd"));
}

TEST_F(JavaBridgeTest, NoAdMessageIsShownOnTheEngineThread) {
    callJava(kActivity, "myInternetMessage");
    EXPECT_TRUE(bw::Device::recordedMessageBoxes().empty());  // not from the Java thread
    tick();
    // An ASSERT, because the lines below index the first box.
    ASSERT_EQ(bw::Device::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(bw::Device::recordedMessageBoxes()[0].text, "");
    EXPECT_EQ(bw::Device::recordedMessageBoxes()[0].title, "No Ad to show");
}

TEST_F(JavaBridgeTest, EndGameEndsTheDirectorOnTheEngineThread) {
    callJava(kFeedback, "endGame");
    // Still false right after the call: the request waits for the engine thread's frame.
    EXPECT_FALSE(bw::Director::getInstance()->isEnded());
    tick();
    EXPECT_TRUE(bw::Director::getInstance()->isEnded());
}

TEST_F(JavaBridgeTest, BannerCallbacksChangeNothing) {
    callJava(kActivity, "ShowBannerAd");
    callJava(kActivity, "HideBannerAd");
    tick();
    EXPECT_TRUE(bw::test::takeJavaCalls().empty());
    EXPECT_FALSE(isAvail);
    EXPECT_FALSE(bw::Director::getInstance()->isEnded());
}

TEST_F(JavaBridgeTest, StartUpRequestIsAnsweredWithTheAdIdentifiers) {
    callJava(kActivity, "initGameViaNative");
    // Two requests expect two identical answers, so the reply is not limited to the first one.
    callJava(kActivity, "initGameViaNative");
    // Six arguments: the app identifier, three ad units and two empty strings, which is why the
    // text ends in two commas.
    const std::string expected = std::string("loadApp(") + BW_AD_APP_ID + "," + BW_AD_UNIT_1 + "," + BW_AD_UNIT_2 +
                                 "," + BW_AD_UNIT_3 + ",,)";
    EXPECT_EQ(bw::test::takeJavaCalls(), (std::vector<std::string>{expected, expected}));
}

TEST_F(JavaBridgeTest, CallbacksFromASecondJavaThreadTouchNoSceneAndReachTheEngineThread) {
    callJava(kActivity, "callAllFromSecondThread");
    EXPECT_TRUE(isAvail);  // AvailAd, NotAvailAd, AvailAd: the last one wins
    EXPECT_TRUE(store()->getBoolForKey("V4VC_PlayVideo1"));
    const auto calls = bw::test::takeJavaCalls();
    ASSERT_EQ(calls.size(), 1u);
    // rfind limited to position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(calls[0].rfind("loadApp(", 0), 0u);
    EXPECT_FALSE(bw::Director::getInstance()->isEnded());
    EXPECT_TRUE(bw::Device::recordedMessageBoxes().empty());
    // One frame is enough for both waiting jobs, the director's end and the message box.
    tick();
    EXPECT_TRUE(bw::Director::getInstance()->isEnded());
    EXPECT_EQ(bw::Device::recordedMessageBoxes().size(), 1u);
}

TEST_F(JavaBridgeTest, EveryOperationCallsItsJavaMethodWithItsArguments) {
    for (const auto& c : bw::test::admobCallCases()) {
        c.call();
        // Taking the calls also empties the record, so each case is compared with its own single
        // call.
        EXPECT_EQ(bw::test::takeJavaCalls(), std::vector<std::string>{c.recorded}) << c.name;
    }
}

}  // namespace
