#include "support/test_jvm.h"

#include <mutex>
#include <string>

#include "engine/base/log.h"
#include "engine/jni/jni_helper.h"

namespace bw::test {
namespace {

JavaVM* createJvm() {
    std::string classPath = std::string("-Djava.class.path=") + BW_JAVA_CLASS_DIR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        // No attach socket (which -Xrs would open at start-up) and no
        // performance-data file: nothing in the shared /tmp, where a test
        // process that ends early would leave them behind.
        {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        // Misuse of JNI (a call with an exception pending, bad arguments)
        // is reported by the VM instead of going unnoticed.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(sizeof options / sizeof options[0]);
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        bw::log("test JVM: JNI_CreateJavaVM failed (%d)", int(status));
        return nullptr;
    }
    return vm;
}

}  // namespace

JavaVM* useTestJvm() {
    static std::once_flag once;
    static JavaVM* vm = nullptr;
    std::call_once(once, [] { vm = createJvm(); });
    JniHelper::setJavaVM(vm);
    return vm;
}

}  // namespace bw::test
