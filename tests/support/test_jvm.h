#pragma once
// One real JVM per test process (a JVM cannot be created twice in one
// process), with the tests' Java classes on its class path.
#include <jni.h>

namespace bw::test {

// Starts the JVM on first use and hands it to JniHelper::setJavaVM (again
// after every engine reset). nullptr if the JVM cannot start.
JavaVM* useTestJvm();

}  // namespace bw::test
