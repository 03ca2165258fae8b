// AdmobHelper against the test activity on a real JVM.
#include <gtest/gtest.h>

#include "app/admob_helper.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "support/admob_call_cases.h"
#include "support/java_side.h"
#include "support/jvm_leak_suppressions.h"

namespace {

// The engine, the chosen activity class and the Java side's record outlive a single test, so they
// are reset around each one. Otherwise a class name set by one test would still be in use in the
// next.
class AdmobHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        bw::test::keepJvmLeakSuppressions();
        bw::resetEngineForTests();
        AdmobHelper::setActivityClassForTests("");
        // A fatal failure in SetUp skips the test body, so without a JVM no test goes on to call
        // into Java.
        ASSERT_NE(bw::test::testJniEnv(), nullptr);
        bw::test::resetJavaSideForTests();
    }
    void TearDown() override {
        AdmobHelper::setActivityClassForTests("");
        bw::resetEngineForTests();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(AdmobHelperTest, EveryOperationCallsItsJavaMethodWithItsArguments) {
    for (const auto& c : bw::test::admobCallCases()) {
        c.call();
        // Taking the calls also empties the record, so each case is compared with its own single
        // entry. An operation that calls Java twice or not at all fails here under its name.
        EXPECT_EQ(bw::test::takeJavaCalls(), Calls{c.recorded}) << c.name;
    }
}

TEST_F(AdmobHelperTest, InternetCheckReturnsWhatJavaAnswers) {
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    // Changing only the Java answer must change the result, which rules out a fixed value. The
    // record then shows that both checks really asked Java.
    bw::test::setJavaConnected(true);
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    EXPECT_EQ(bw::test::takeJavaCalls(), (Calls{"isConnected()", "isConnected()"}));
}

TEST_F(AdmobHelperTest, ClassLackingTheMethodsMakesEveryCallDoNothing) {
    AdmobHelper::setActivityClassForTests("com/tovaline/brimwhisk/LackingActivity");
    // Java would answer true here, so the false results below can only come from the lookup that
    // fails. First the class exists without the expected methods, then the class itself does not
    // exist.
    bw::test::setJavaConnected(true);
    for (const auto& c : bw::test::admobCallCases()) c.call();  // loadAdmob exists with another signature
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    AdmobHelper::setActivityClassForTests("com/tovaline/brimwhisk/NoSuchActivity");
    AdmobHelper::showAd();
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    // Nothing was left pending: the real activity answers next.
    AdmobHelper::setActivityClassForTests("");
    AdmobHelper::showAd();
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    // Only the last two calls are on record, so none of those made against the other two classes
    // reached the real activity.
    EXPECT_EQ(bw::test::takeJavaCalls(), (Calls{"showAd()", "isConnected()"}));
}

TEST_F(AdmobHelperTest, JavaExceptionIsClearedAndLoggedAndTheNextCallWorks) {
    bw::test::setJavaThrowOn("showMoreApps");
    bw::startLogCapture();
    AdmobHelper::showMoreApps("https://example.com");
    const bool logged = bw::logContains("showMoreApps");
    bw::stopLogCapture();
    EXPECT_TRUE(logged);
    bw::test::setJavaThrowOn("isConnected");
    // Connected is set to true so that the false below must come from the exception and not from
    // the answer.
    bw::test::setJavaConnected(true);
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    bw::test::setJavaThrowOn("");
    AdmobHelper::showAd();
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    // The calls that threw are listed too: Java was reached each time, and the two calls after
    // them went through normally.
    EXPECT_EQ(bw::test::takeJavaCalls(),
              (Calls{"showMoreApps(https://example.com)", "isConnected()", "showAd()", "isConnected()"}));
}

TEST_F(AdmobHelperTest, WithoutAJavaSideEveryCallDoesNothing) {
    bw::resetEngineForTests();  // forgets the VM, as on the desktop host
    for (const auto& c : bw::test::admobCallCases()) c.call();
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    // An empty record shows that not one of the cases got through to Java.
    EXPECT_TRUE(bw::test::takeJavaCalls().empty());
}

}  // namespace
