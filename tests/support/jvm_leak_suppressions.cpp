#include "support/jvm_leak_suppressions.h"

// Third-party code the tests run keeps allocations to the process's end: the
// test JVM, and the loopback server's threads, whose objects a forked child
// inherits without the threads. Leaks of the game and the engine are still
// reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libnio.so\nleak:libnet.so\nleak:libcpp-httplib.so\n";
}

namespace bw::test {

void keepJvmLeakSuppressions() {}

}  // namespace bw::test
