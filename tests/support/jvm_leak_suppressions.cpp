#include "support/jvm_leak_suppressions.h"

// The test JVM keeps its own allocations until the process ends; leaks of
// the game and the engine are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libnio.so\nleak:libnet.so\n";
}

namespace bw::test {

void keepJvmLeakSuppressions() {}

}  // namespace bw::test
