/*
 * Turns the C++ operations into calls of static Java methods. callActivity joins a method name, a
 * JNI signature and the arguments with the class from activityClass, which is asked afresh for
 * each call, so an override stored by setActivityClassForTests takes effect at the next one.
 * isInternetConnected goes to JniHelper directly because it needs an answer back.
 */
#include "app/admob_helper.h"

#include "engine/jni/jni_helper.h"

namespace {

// Argument types stand in the parentheses and V is a void return; a signature has to match the
// Java declaration and the number of strings passed with it.
constexpr const char* kNoArguments = "()V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kSixStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

std::string& classOverride() {
    static std::string path;
    return path;
}

// JniHelper looks the method up, converts the strings, clears and logs a
// Java exception, and drops its local references (the engine thread stays
// attached, so they would otherwise pile up).
template <class... Args>
void callActivity(const char* method, const char* signature, const Args&... args) {
    bw::JniHelper::callStaticVoidMethod(AdmobHelper::activityClass().c_str(), method, signature, args...);
}

}  // namespace

const std::string& AdmobHelper::activityClass() {
    static const std::string setting = BW_ACTIVITY_CLASS;
    // Both choices are function-local statics, so the reference stays valid; one that refers to
    // the override shows the new text once another override is stored.
    return classOverride().empty() ? setting : classOverride();
}

void AdmobHelper::setActivityClassForTests(const std::string& classPath) { classOverride() = classPath; }

void AdmobHelper::hideAd() { callActivity("hideAd", kNoArguments); }
void AdmobHelper::showAd() { callActivity("showAd", kNoArguments); }
void AdmobHelper::loadAdmob() { callActivity("loadAdmob", kNoArguments); }
// The string has a small b, unlike the C++ name, and JNI looks names up by exact case.
void AdmobHelper::loadChartBoost() { callActivity("loadChartboost", kNoArguments); }
void AdmobHelper::isAvailAd() { callActivity("isAvailAd", kNoArguments); }
void AdmobHelper::ShareImageJNI() { callActivity("ShareImageJNI", kNoArguments); }

void AdmobHelper::setValueForCheckScreen(const std::string& text) {
    callActivity("setValueForCheckScreen", kOneString, text);
}

void AdmobHelper::showMoreApps(const std::string& url) { callActivity("showMoreApps", kOneString, url); }

void AdmobHelper::loadApp(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                          const std::string& e, const std::string& f) {
    callActivity("loadApp", kSixStrings, a, b, c, d, e, f);
}

bool AdmobHelper::isInternetConnected() {
    return bw::JniHelper::callStaticBooleanMethod(activityClass().c_str(), "isConnected", "()Z");
}
