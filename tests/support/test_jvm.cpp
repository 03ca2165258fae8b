/*
 * Starts one embedded JVM for the process and hands the same pointer to JniHelper on each call.
 */
#include "support/test_jvm.h"

#include <mutex>
#include <string>

#include "engine/base/log.h"
#include "engine/jni/embedded_jvm.h"
#include "engine/jni/jni_helper.h"

namespace bw::test {
namespace {

JavaVM* createJvm() {
    bw::EmbeddedJvmOptions options;
    options.classPath = BW_JAVA_CLASS_DIR;
    options.checkJni = true;
    std::string error;
    JavaVM* vm = bw::startEmbeddedJvm(options, error);
    if (!vm) bw::log("test JVM: %s", error.c_str());
    return vm;
}

}  // namespace

JavaVM* useTestJvm() {
    static std::once_flag once;
    static JavaVM* vm = nullptr;
    // A failed start is kept as well: later calls do not retry and return nullptr again.
    std::call_once(once, [] { vm = createJvm(); });
    JniHelper::setJavaVM(vm);
    return vm;
}

}  // namespace bw::test
