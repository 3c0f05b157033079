#pragma once

#include <cstdio>

#include <gtest/gtest.h>

#include "testing/sound_server.h"

// Every test of this program meets a private sound server whose microphone
// hears a steady tone, from before the first test on: the platform's media
// layer connects to it on its first use, whichever test that is.
class SoundServerEnvironment : public ::testing::Environment {
public:
    static testing_support::SoundServer& server() {
        static testing_support::SoundServer instance;
        return instance;
    }
    void SetUp() override {
        if (!server().start()) {
            std::fprintf(stderr, "no sound server: %s\n", qPrintable(server().error()));
            return;
        }
        qputenv("PULSE_SERVER", server().address().toUtf8());
    }
    void TearDown() override { server().stop(); }
};

inline ::testing::Environment* const kSoundServer = ::testing::AddGlobalTestEnvironment(new SoundServerEnvironment);

inline bool soundServerRuns() { return !SoundServerEnvironment::server().address().isEmpty(); }
