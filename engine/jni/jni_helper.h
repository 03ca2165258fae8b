#pragma once
// Calls into the app's Java side through the JDK's JNI. Every failure is
// answered with false (or null) and a log line: a missing class or method,
// no Java VM (the desktop build), or an exception thrown by the Java method,
// which is cleared so the next call runs normally.
#include <jni.h>

#include <string>
#include <vector>

namespace bw {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference; the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread if needed (it
    // is detached when the thread ends). nullptr without a VM.
    static JNIEnv* getEnv();

    // classPath uses slashes ("com/example/App"). False, with the pending
    // NoClassDefFoundError/NoSuchMethodError cleared, when either is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);

    // A Java string from arbitrary bytes read as UTF-8: invalid sequences
    // become U+FFFD, never reaching the VM's modified-UTF-8 checks.
    static jstring newJavaString(JNIEnv* env, const std::string& bytes);
    static std::u16string utf8ToUtf16(const std::string& bytes);
    // The Java string's text as UTF-8 (lone surrogates become U+FFFD).
    static std::string toStdString(JNIEnv* env, jstring text);

    // Clears a pending Java exception and logs it with the context; true if
    // there was one.
    static bool checkAndClearException(JNIEnv* env, const char* context);

    // Static calls. Arguments of type std::string or const char* are passed
    // as Java strings; others (jint, jboolean, jobject...) as they are.
    // False when the method is missing or threw.
    template <class... Args>
    static bool callStaticVoidMethod(const char* classPath, const char* methodName, const char* signature,
                                     const Args&... args);
    // The method's answer; false when it is missing or threw.
    template <class... Args>
    static bool callStaticBooleanMethod(const char* classPath, const char* methodName, const char* signature,
                                        const Args&... args);

    static void resetForTests();

private:
    // Local references made for one call, deleted when it returns.
    class CallFrame {
    public:
        explicit CallFrame(JNIEnv* env) : env_(env) {}
        CallFrame(const CallFrame&) = delete;
        CallFrame& operator=(const CallFrame&) = delete;
        ~CallFrame() {
            for (jobject ref : refs_) env_->DeleteLocalRef(ref);
        }
        jobject keep(jobject ref) {
            if (ref) refs_.push_back(ref);
            return ref;
        }
        jstring arg(const std::string& s) { return static_cast<jstring>(keep(newJavaString(env_, s))); }
        jstring arg(const char* s) { return s ? arg(std::string(s)) : nullptr; }
        template <class T>
        T arg(T value) { return value; }

    private:
        JNIEnv* env_;
        std::vector<jobject> refs_;
    };
};

template <class... Args>
bool JniHelper::callStaticVoidMethod(const char* classPath, const char* methodName, const char* signature,
                                     const Args&... args) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, classPath, methodName, signature)) return false;
    CallFrame frame(info.env);
    frame.keep(info.classID);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, frame.arg(args)...);
    return !checkAndClearException(info.env, (std::string(classPath) + "." + methodName).c_str());
}

template <class... Args>
bool JniHelper::callStaticBooleanMethod(const char* classPath, const char* methodName, const char* signature,
                                        const Args&... args) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, classPath, methodName, signature)) return false;
    CallFrame frame(info.env);
    frame.keep(info.classID);
    const jboolean answer = info.env->CallStaticBooleanMethod(info.classID, info.methodID, frame.arg(args)...);
    if (checkAndClearException(info.env, (std::string(classPath) + "." + methodName).c_str())) return false;
    return answer == JNI_TRUE;
}

}  // namespace bw
