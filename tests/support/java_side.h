#pragma once
// The Java side as the tests see it: the test activity in tests/java records
// every call the native side makes and answers isConnected as a test sets
// it. Everything here runs on the process's one test JVM (test_jvm.h),
// started on first use.
#include <jni.h>

#include <string>
#include <vector>

namespace bw::test {

// The JNI environment of the calling thread on the test JVM (attached if
// needed); nullptr when the JVM cannot start.
JNIEnv* testJniEnv();

// Calls of the native side that the test activity recorded since the last
// call, oldest first, each "name(arg1,...)"; clears the record.
std::vector<std::string> takeJavaCalls();
// What the test activity's isConnected answers.
void setJavaConnected(bool connected);
// The test activity throws from its calls whose name starts with the prefix
// (after recording them); empty: none throws.
void setJavaThrowOn(const std::string& prefix);
// Back to a clean Java side (nothing recorded, offline, nothing throws);
// does nothing when these helpers have not used the JVM yet.
void resetJavaSideForTests();

// Calls a static method of a test class from Java's side of the bridge;
// false when it is missing or threw (the exception is printed and cleared).
bool callStaticVoid(const char* classPath, const char* method);
bool callStaticVoidWithString(const char* classPath, const char* method, const std::string& arg);

}  // namespace bw::test
