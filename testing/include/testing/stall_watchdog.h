#pragma once

namespace testing_support {

// Ends a test program whose test has run longer than QUORVEL_TEST_STALL_SECONDS
// (unset: never), after printing the stack of every thread (through gdb, when
// the machine has it): a test that hangs then fails on its own, saying where
// it stood, instead of running into the whole program's time limit in silence.
void installStallWatchdog();

// Prints the running test's name and every thread's stack (through gdb, when
// the machine has it) when a fatal message ends the program, as a failed
// assertion in a debug build does.
void installFatalMessageStacks();

}  // namespace testing_support
