#include "engine/jni/embedded_jvm.h"

#include <vector>

namespace bw {

JavaVM* startEmbeddedJvm(const EmbeddedJvmOptions& options, std::string& error) {
    const std::string classPath = "-Djava.class.path=" + options.classPath;
    std::vector<std::string> texts = {
        classPath,
        "-Xmx64m",
        "-XX:+UseSerialGC",
        "-XX:TieredStopAtLevel=1",
        // The process keeps its own signal handling.
        "-Xrs",
        // No attach socket (which -Xrs would open at start-up) and no
        // performance-data file: nothing in the shared /tmp, where a process
        // that ends early would leave them behind.
        "-XX:+DisableAttachMechanism",
        "-XX:-UsePerfData",
    };
    if (options.checkJni) texts.push_back("-Xcheck:jni");
    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        error = "JNI_CreateJavaVM failed (" + std::to_string(int(status)) + ")";
        return nullptr;
    }
    return vm;
}

}  // namespace bw
