#pragma once

#include <QString>

namespace squad_domain {

// What joining an agent's voice room needs. `token` is a credential for the
// room: the text form shows it hidden, and nothing logs the record.
struct VoiceSessionEntity {
    QString livekitUrl;
    QString token;
    QString room;
    QString runId;

    bool operator==(const VoiceSessionEntity&) const = default;
    QString toString() const;
};

size_t qHash(const VoiceSessionEntity& record, size_t seed = 0);

}  // namespace squad_domain
