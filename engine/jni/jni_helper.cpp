/*
 * Lets native threads call Java: it holds the process's VM pointer, gives the calling thread its
 * JNIEnv, looks up static methods and converts strings both ways. setJavaVM must run first; until
 * then getEnv returns null and lookups fail. The call templates in the header go through
 * getStaticMethodInfo, turn text arguments into Java strings and end in checkAndClearException, so
 * an exception does not spill into the next call. The VM pointer is atomic because threads share
 * it, while a JNIEnv is valid only on its own thread.
 */
#include "engine/jni/jni_helper.h"

#include <atomic>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/base/utf8.h"

namespace bw {
namespace {

std::atomic<JavaVM*> javaVM{nullptr};
std::atomic<bool> warnedNoVM{false};

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadDetacher {
    // Stays null on a thread that was already attached, so a thread owned by Java is not detached
    // here. It is a copy of its own, so the detach still happens after resetForTests has cleared
    // javaVM.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher threadDetacher;

const bool registered = [] {
    registerResetHook(800, [] { JniHelper::resetForTests(); });
    return true;
}();

// Expects a code point that is not a surrogate; toStdString replaces those first. Example: U+20AC
// takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    javaVM.store(vm);
    warnedNoVM.store(false);
}

JavaVM* JniHelper::getJavaVM() { return javaVM.load(); }

void JniHelper::resetForTests() {
    // A VM lives for the whole process; a fresh engine just forgets it.
    javaVM.store(nullptr);
    warnedNoVM.store(false);
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM.load();
    if (vm == nullptr) {
        // exchange returns the old value, so one thread logs this and later calls stay quiet until
        // setJavaVM or a reset clears the flag.
        if (!warnedNoVM.exchange(true)) log("JNI: no Java VM; Java calls are skipped");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("JNI: GetEnv failed (%d)", int(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || env == nullptr) {
        log("JNI: cannot attach the thread to the Java VM");
        return nullptr;
    }
    threadDetacher.vm = vm;
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature) {
    // Cleared first, so after a failed lookup the caller holds no stale class or method from an
    // earlier one.
    info = JniMethodInfo();
    if (classPath == nullptr || methodName == nullptr || signature == nullptr) return false;
    JNIEnv* env = getEnv();
    if (env == nullptr) return false;
    // No JNI call may run with an exception pending.
    checkAndClearException(env, "an earlier Java call");
    jclass cls = env->FindClass(classPath);
    if (cls == nullptr) {
        env->ExceptionClear();
        log("JNI: class %s not found", classPath);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (method == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        log("JNI: static method %s.%s%s not found", classPath, methodName, signature);
        return false;
    }
    info.env = env;
    // The local reference passes to the caller; the call templates give it to their CallFrame,
    // which deletes it.
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::u16string JniHelper::utf8ToUtf16(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // A broken sequence becomes one replacement character.
        decodeUtf8At(bytes, i, cp);
        if (cp >= 0x10000) {
            // Above U+FFFF a character needs two units. Example: U+1F600 leaves 0xF600, whose top
            // ten bits 0x3D give D83D and low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

jstring JniHelper::newJavaString(JNIEnv* env, const std::string& bytes) {
    if (env == nullptr) return nullptr;
    const std::u16string text = utf8ToUtf16(bytes);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    static const jchar empty = 0;
    const jchar* chars = text.empty() ? &empty : reinterpret_cast<const jchar*>(text.data());
    // The length is passed explicitly, so zero characters inside the text are kept.
    jstring result = env->NewString(chars, jsize(text.size()));
    if (checkAndClearException(env, "NewString")) return nullptr;
    return result;
}

std::string JniHelper::toStdString(JNIEnv* env, jstring text) {
    std::string out;
    if (env == nullptr || text == nullptr) return out;
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        checkAndClearException(env, "GetStringChars");
        return out;
    }
    for (jsize i = 0; i < length; ++i) {
        char32_t c = chars[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            // The reverse of the split in utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra ++i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(chars[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Only this one unit is replaced: D83D followed by 'A' gives U+FFFD and then 'A'.
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

bool JniHelper::checkAndClearException(JNIEnv* env, const char* context) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    // The order matters: the reference must be taken while the exception is still pending, and the
    // exception cleared before FindClass and the calls after it, which may not run with one
    // pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "(no description)";
    if (thrown != nullptr) {
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString != nullptr) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString is Java code and can throw too; that second exception is dropped and the
            // default description is logged.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (text != nullptr) {
                description = toStdString(env, text);
                env->DeleteLocalRef(text);
            }
        } else {
            env->ExceptionClear();
        }
        if (objectClass) env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(thrown);
    }
    log("JNI: Java exception in %s cleared: %s", context ? context : "a Java call", description.c_str());
    return true;
}

}  // namespace bw
