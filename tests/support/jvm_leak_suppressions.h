#pragma once

namespace bw::test {

// Links the leak suppressions of the test JVM into the program (call it
// from any test support the program uses).
void keepJvmLeakSuppressions();

}  // namespace bw::test
