#pragma once

#include <cstdint>

// The calls tests' audio devices, a GStreamer plug-in ("quorveltestdevices")
// whose device provider lists a test microphone and a test speaker beside
// the system's, so that rooms capture and play without a sound card. The
// tests reach it through these functions (dlsym on the loaded plug-in).
extern "C" {

// What the test speaker heard since the last reset.
struct QuorvelTestHearing {
    // Wall-clock milliseconds of the first loud 10 ms after the reset; 0 when none.
    int64_t firstLoudMs;
    // The last half second: the frequency by zero crossings and the RMS of
    // 16-bit samples (0 when nothing played).
    double frequency;
    double rms;
    // Loud 10 ms blocks since the reset.
    int64_t loudBlocks;
};

// Switches the tone of every test microphone; gives the wall-clock
// milliseconds of the switch.
typedef int64_t QuorvelTestToneFunction(double frequency, int on);
typedef void QuorvelTestHearingFunction(QuorvelTestHearing* hearing);
typedef void QuorvelTestResetFunction(void);
// Adds a microphone named `label` to the provider (a device-list change).
typedef void QuorvelTestAddMicrophoneFunction(const char* id, const char* label);
}

#define QUORVEL_TEST_MICROPHONE "quorvel-test-microphone"
#define QUORVEL_TEST_SPEAKER "quorvel-test-speaker"
#define QUORVEL_TEST_CAMERA "quorvel-test-camera"
// A microphone added under an id that starts so ends its stream at once,
// before it says its format, as a device that cannot open does.
#define QUORVEL_TEST_BROKEN_PREFIX "quorvel-test-broken-"
