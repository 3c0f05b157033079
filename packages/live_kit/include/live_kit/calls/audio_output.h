#pragma once

#include <QString>

namespace live_kit {

// The kinds of output the platform's audio route lists.
enum class AudioOutputKind { bluetooth, earpiece, speaker };

// One output of the audio route; two are the same output when their ids are.
struct AudioOutput {
    QString id;
    AudioOutputKind kind = AudioOutputKind::speaker;

    bool operator==(const AudioOutput& other) const { return id == other.id; }
};

}  // namespace live_kit
