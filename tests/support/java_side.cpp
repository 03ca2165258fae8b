/*
 * Reaches static Java methods over JNI for the tests, mainly those of the test activity. Each call
 * gets the thread's environment from testJniEnv, looks up the class and method through
 * StaticMethod, makes the call and then clears any exception it left. A failed lookup ends in an
 * empty result, false or no action. The used flag records that the JVM was obtained here, so that
 * a reset does not start one for tests that never needed it.
 */
#include "support/java_side.h"

#include <atomic>

#include "support/test_jvm.h"

namespace bw::test {
namespace {

constexpr const char* kActivity = "com/tovaline/brimwhisk/AppActivity";

std::atomic<bool> used{false};

// Clears and prints a pending exception; true when there was one.
bool reportException(JNIEnv* env) {
    // Most JNI calls are not allowed while an exception is pending, so it is cleared before the
    // next one.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// A class and one of its static methods; the class reference is dropped
// when the lookup goes out of scope.
struct StaticMethod {
    // Each failed stage leaves id null, which makes the object test false. With a null environment
    // cls stays null too, so the destructor does not touch the environment.
    StaticMethod(JNIEnv* e, const char* classPath, const char* method, const char* signature) : env(e) {
        if (!env) return;
        cls = env->FindClass(classPath);
        if (reportException(env) || !cls) return;
        id = env->GetStaticMethodID(cls, method, signature);
        if (reportException(env)) id = nullptr;
    }
    ~StaticMethod() {
        if (cls) env->DeleteLocalRef(cls);
    }
    // A copy would delete the same local reference twice.
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    explicit operator bool() const { return id != nullptr; }

    JNIEnv* env;
    jclass cls = nullptr;
    jmethodID id = nullptr;
};

}  // namespace

JNIEnv* testJniEnv() {
    JavaVM* vm = useTestJvm();
    if (!vm) return nullptr;
    used = true;
    JNIEnv* env = nullptr;
    // A thread the JVM does not know yet is attached here and stays attached, so later calls on it
    // get their environment straight from GetEnv.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED) {
        vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    }
    return env;
}

std::vector<std::string> takeJavaCalls() {
    std::vector<std::string> out;
    StaticMethod take(testJniEnv(), kActivity, "takeCalls", "()[Ljava/lang/String;");
    if (!take) return out;
    JNIEnv* env = take.env;
    auto* calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(take.cls, take.id));
    if (reportException(env) || !calls) return out;
    const jsize n = env->GetArrayLength(calls);
    for (jsize i = 0; i < n; ++i) {
        auto* s = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
        const char* chars = env->GetStringUTFChars(s, nullptr);
        // Copies the characters, which may not be used after the release below.
        out.emplace_back(chars);
        env->ReleaseStringUTFChars(s, chars);
        // Dropped in each round, so a long record does not pile up local references.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(calls);
    return out;
}

void setJavaConnected(bool connected) {
    StaticMethod set(testJniEnv(), kActivity, "setConnected", "(Z)V");
    if (!set) return;
    set.env->CallStaticVoidMethod(set.cls, set.id, connected ? JNI_TRUE : JNI_FALSE);
    reportException(set.env);
}

void setJavaThrowOn(const std::string& prefix) { callStaticVoidWithString(kActivity, "setThrowOn", prefix); }

void resetJavaSideForTests() {
    if (!used) return;
    useTestJvm();  // hands the VM to JniHelper again after an engine reset
    // Called for its side effect of clearing the record; the returned calls are discarded.
    takeJavaCalls();
    setJavaConnected(false);
    setJavaThrowOn("");
}

bool callStaticVoid(const char* classPath, const char* method) {
    StaticMethod m(testJniEnv(), classPath, method, "()V");
    if (!m) return false;
    m.env->CallStaticVoidMethod(m.cls, m.id);
    return !reportException(m.env);
}

bool callStaticVoidWithString(const char* classPath, const char* method, const std::string& arg) {
    StaticMethod m(testJniEnv(), classPath, method, "(Ljava/lang/String;)V");
    if (!m) return false;
    jstring s = m.env->NewStringUTF(arg.c_str());
    m.env->CallStaticVoidMethod(m.cls, m.id, s);
    // The outcome is taken, and any exception cleared, before the argument's reference is dropped.
    const bool ok = !reportException(m.env);
    m.env->DeleteLocalRef(s);
    return ok;
}

}  // namespace bw::test
