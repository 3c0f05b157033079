#pragma once

#include <chrono>
#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace conversation_domain {

enum class AttachmentType { media, voice, document };

// "AttachmentType." and the value's name.
QString toString(AttachmentType type);

// A file carried by a chat message.
struct AttachmentEntity {
    QString id;
    QString filename;  // empty when the service gives none
    std::optional<QString> url;
    std::optional<common::DateTime> urlExpiresAt;
    std::optional<QString> contentType;
    std::optional<qint64> size;
    std::optional<QString> status;
    std::optional<common::DateTime> createdAt;
    std::optional<QString> kind;  // "voice" for voice notes, "video" for videos
    std::optional<QString> thumbnailUrl;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<std::chrono::milliseconds> duration;
    QList<qint64> waveform;  // amplitude samples of a voice note, in order

    // The prefix tests are exact and case-sensitive.
    bool isImage() const;
    bool isVideo() const;
    // From the content type alone: image or video is media, audio is voice.
    AttachmentType type() const;

    bool operator==(const AttachmentEntity&) const = default;
    QString toString() const;
};

size_t qHash(const AttachmentEntity& record, size_t seed = 0);

}  // namespace conversation_domain
