// Built only into the shared library the Java side loads.
#include <jni.h>

#include "app/app_delegate.h"
#include "engine/jni/jni_helper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    bw::JniHelper::setJavaVM(vm);
    createAppDelegate();
    return JNI_VERSION_1_6;
}
