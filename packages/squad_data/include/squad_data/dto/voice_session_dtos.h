#pragma once

#include <QString>

#include "common/json.h"

namespace squad_data {

// The answer to a voice session: all four keys are required texts. `token`
// is a credential for the room: the text form shows it hidden, and nothing
// logs the record.
struct VoiceSessionApiDto {
    QString livekitUrl;  // "livekit_url"
    QString token;
    QString room;
    QString runId;  // "run_id"

    static VoiceSessionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const VoiceSessionApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const VoiceSessionApiDto& record, size_t seed = 0);

}  // namespace squad_data
