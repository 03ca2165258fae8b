// Native methods the Java side calls, on whatever thread it calls from.
// They only store flags and settings, or hand work to the engine thread:
// nothing here touches the director or a scene directly.
#include <jni.h>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "app/jni_names.h"
#include "app/settings_keys.h"
#include "engine/base/engine_thread.h"
#include "engine/director/director.h"
#include "engine/platform/device.h"
#include "engine/storage/user_default.h"

extern "C" {

// Reward granted for a rewarded video.
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(myCppFunction)(JNIEnv*, jobject) {
    auto* store = bw::UserDefault::getInstance();
    store->setBoolForKey(settings::playVideoKey(requestVideoItemIndex).c_str(), true);
    store->setBoolForKey(settings::kVideoAdd, true);
}

JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(myInternetMessage)(JNIEnv*, jobject) {
    bw::runOnEngineThread([] { bw::Device::messageBox("", "No Ad to show"); });
}

JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(NotAvailAd)(JNIEnv*, jobject) { isAvail = false; }

JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(AvailAd)(JNIEnv*, jobject) { isAvail = true; }

// The banner state is the Java side's own business.
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(ShowBannerAd)(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(HideBannerAd)(JNIEnv*, jobject) {}

// The Java side's start-up request: answered with the ad identifiers at once,
// from the caller's thread (only JNI is involved).
JNIEXPORT void JNICALL BW_ACTIVITY_NATIVE(initGameViaNative)(JNIEnv*, jobject) {
    AdmobHelper::loadApp(BW_AD_APP_ID, BW_AD_UNIT_1, BW_AD_UNIT_2, BW_AD_UNIT_3, "", "");
}

JNIEXPORT void JNICALL BW_FEEDBACK_NATIVE(endGame)(JNIEnv*, jobject) {
    bw::runOnEngineThread([] { bw::Director::getInstance()->end(); });
}

}  // extern "C"
