#pragma once
// A JVM started inside this process (the desktop host's Java side, the
// tests' Java stand-ins): small, with its own signal handling off, and
// nothing left in the shared temporary folder. A process can start one JVM
// only once. The program that calls this links the JDK's libjvm.
#include <jni.h>

#include <string>

namespace bw {

struct EmbeddedJvmOptions {
    std::string classPath;
    // Misuse of JNI (a call with an exception pending, bad arguments) is
    // reported by the VM instead of going unnoticed; slower.
    bool checkJni = false;
};

// The new JVM (the calling thread attached), or nullptr and `error`.
JavaVM* startEmbeddedJvm(const EmbeddedJvmOptions& options, std::string& error);

}  // namespace bw
