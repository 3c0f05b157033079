#pragma once

namespace testing_support {

// Ends a test program whose test has run longer than QUORVEL_TEST_STALL_SECONDS
// (unset: never), after printing the stack of every thread (through gdb, when
// the machine has it): a test that hangs then fails on its own, saying where
// it stood, instead of running into the whole program's time limit in silence.
void installStallWatchdog();

}  // namespace testing_support
