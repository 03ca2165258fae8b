/*
 * Checks that, with no Java VM, asking for the environment, looking up a method, calling one and
 * making a string give null or false and share one log line.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/jni/jni_helper.h"

namespace {

// The desktop build has no Java VM: every lookup and call fails quietly.
TEST(JniWithoutVmTest, EveryLookupAndCallFailsWithOneLogLine) {
    bw::resetEngineForTests();
    bw::startLogCapture();
    bw::JniMethodInfo info;
    EXPECT_EQ(bw::JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(bw::JniHelper::getStaticMethodInfo(info, "com/example/App", "showAd", "()V"));
    EXPECT_FALSE(bw::JniHelper::callStaticVoidMethod("com/example/App", "showAd", "()V"));
    EXPECT_FALSE(bw::JniHelper::callStaticBooleanMethod("com/example/App", "isConnected", "()Z"));
    EXPECT_FALSE(bw::JniHelper::callStaticVoidMethod("com/example/App", "showMoreApps", "(Ljava/lang/String;)V",
                                                     std::string("https://example.com")));
    EXPECT_EQ(bw::JniHelper::newJavaString(nullptr, "x"), nullptr);
    // Six calls fail above but one line is expected, so the message is not repeated per call.
    // Capture has to start before the first of them.
    EXPECT_EQ(bw::capturedLog().size(), 1u);
    EXPECT_TRUE(bw::logContains("no Java VM"));
    bw::stopLogCapture();
    bw::resetEngineForTests();
}

}  // namespace
