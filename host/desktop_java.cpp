/*
 * Picks the folder for shared photos and, when built with the JDK, runs the desktop activity in an
 * embedded JVM. The start is a fixed sequence: create the JVM, bind the native callbacks, hand the
 * JVM to the JNI helper, then call the activity's start method. The object owns the JVM from its
 * creation on, so a later failure stops it through the destructor. Without the JDK the same
 * interface is kept, but start yields no object.
 */
#include "host/desktop_java.h"

#include <cstdlib>

std::string desktopPicturesDir() {
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    // An empty variable counts as unset.
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    // With HOME=/home/me this gives /home/me/Pictures; with no HOME it is ./Pictures, relative to
    // the current folder.
    return std::string(home && *home ? home : ".") + "/Pictures";
}

#if BW_HOST_JAVA

#include <jni.h>

#include <mutex>

#include "app/jni_names.h"
#include "engine/base/log.h"
#include "engine/jni/embedded_jvm.h"
#include "engine/jni/jni_helper.h"

// The game's native callbacks (app/native_callbacks.cpp), bound to the
// desktop classes by RegisterNatives: the program exports no symbols.
extern "C" {
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(myCppFunction)(JNIEnv*, jobject);
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(myInternetMessage)(JNIEnv*, jobject);
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(NotAvailAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(AvailAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(ShowBannerAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(HideBannerAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(initGameViaNative)(JNIEnv*, jobject);
JNIEXPORT void JNICALL BW_FEEDBACK_NATIVE(endGame)(JNIEnv*, jobject);
}

namespace {

// The signature is fixed at "()V", so it suits just callbacks that take no arguments and return
// nothing.
#define BW_NATIVE(name, function) \
    JNINativeMethod { const_cast<char*>(name), const_cast<char*>("()V"), reinterpret_cast<void*>(&function) }

bool bindNatives(JNIEnv* env, const char* classPath, const JNINativeMethod* methods, jint count, std::string& error) {
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        bw::JniHelper::checkAndClearException(env, classPath);
        error = std::string("the desktop class ") + classPath + " is missing";
        return false;
    }
    const bool bound = env->RegisterNatives(cls, methods, count) == JNI_OK;
    if (!bound) {
        bw::JniHelper::checkAndClearException(env, classPath);
        error = std::string("the native callbacks of ") + classPath + " could not be bound";
    }
    env->DeleteLocalRef(cls);
    return bound;
}

}  // namespace

struct DesktopJava::Impl {
    JavaVM* vm = nullptr;
};

std::unique_ptr<DesktopJava> DesktopJava::start(const DesktopJavaOptions& options, std::string& error) {
    // The flag is used up by the first call even if that call fails, so a later start in this
    // process is refused either way.
    static std::once_flag once;
    bool first = false;
    std::call_once(once, [&] { first = true; });
    if (!first) {
        error = "the JVM was already started once in this process";
        return nullptr;
    }
    bw::EmbeddedJvmOptions jvm;
    jvm.classPath = BW_HOST_JAVA_CLASS_DIR;
    JavaVM* vm = bw::startEmbeddedJvm(jvm, error);
    if (!vm) return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<DesktopJava> java(new DesktopJava());
    java->impl_ = std::make_unique<Impl>();
    // Set before the steps that can fail: the destructor stops the JVM only when it finds it here.
    java->impl_->vm = vm;

    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    const JNINativeMethod activity[] = {
        BW_NATIVE("myCppFunction", BW_ACTIVITY_NATIVE(myCppFunction)),
        BW_NATIVE("myInternetMessage", BW_ACTIVITY_NATIVE(myInternetMessage)),
        BW_NATIVE("NotAvailAd", BW_ACTIVITY_NATIVE(NotAvailAd)),
        BW_NATIVE("AvailAd", BW_ACTIVITY_NATIVE(AvailAd)),
        BW_NATIVE("ShowBannerAd", BW_ACTIVITY_NATIVE(ShowBannerAd)),
        BW_NATIVE("HideBannerAd", BW_ACTIVITY_NATIVE(HideBannerAd)),
        BW_NATIVE("initGameViaNative", BW_ACTIVITY_NATIVE(initGameViaNative)),
    };
    const JNINativeMethod feedback[] = {BW_NATIVE("endGame", BW_FEEDBACK_NATIVE(endGame))};
    // Bound before the activity starts, because a Java call to a native method that is not bound
    // yet throws UnsatisfiedLinkError.
    if (!bindNatives(env, BW_ACTIVITY_CLASS, activity, jint(sizeof activity / sizeof activity[0]), error) ||
        !bindNatives(env, BW_FEEDBACK_CLASS, feedback, 1, error)) {
        return nullptr;  // the destructor stops the JVM
    }
    bw::JniHelper::setJavaVM(vm);
    if (!bw::JniHelper::callStaticVoidMethod(BW_ACTIVITY_CLASS, "start",
                                             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZ)V",
                                             options.webHost, options.writableDir, options.picturesDir,
                                             jboolean(options.offline), jboolean(options.verbose))) {
        error = "the desktop activity did not start";
        return nullptr;
    }
    return java;
}

bool DesktopJava::waitForProbe() {
    return bw::JniHelper::callStaticBooleanMethod(BW_ACTIVITY_CLASS, "waitForProbe", "()Z");
}

void DesktopJava::attachToEngine() {
    if (impl_ && impl_->vm) bw::JniHelper::setJavaVM(impl_->vm);
}

DesktopJava::~DesktopJava() {
    if (!impl_ || !impl_->vm) return;
    // Cleared only if the helper still holds this JVM, and before the JVM goes, so the helper is
    // not left with a dead pointer.
    if (bw::JniHelper::getJavaVM() == impl_->vm) bw::JniHelper::setJavaVM(nullptr);
    // Waits until no other non-daemon Java thread is running.
    impl_->vm->DestroyJavaVM();
}

#else  // built without the JDK

// Defined though empty, since the unique_ptr member needs a complete type where the destructor is
// defined.
struct DesktopJava::Impl {};

std::unique_ptr<DesktopJava> DesktopJava::start(const DesktopJavaOptions&, std::string& error) {
    error = "this host was built without the JDK";
    return nullptr;
}

bool DesktopJava::waitForProbe() { return false; }

void DesktopJava::attachToEngine() {}

DesktopJava::~DesktopJava() = default;

#endif
