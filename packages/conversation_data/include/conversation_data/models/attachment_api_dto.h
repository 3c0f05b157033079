/*
 * Carries file attachments between the chat service's JSON and the domain: fromJson reads a
 * record, toEntity maps an attachment for the domain, and toJson or writeTo gives the wire
 * document back. An attachment can hold two AttachmentLinkApiDto values, its own and the
 * thumbnail's. The records share no state, and their dates stay texts.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "conversation_data/models/json_writer.h"
#include "conversation_domain/entities/attachment_entity.h"

namespace conversation_data {

// A time-limited address.
struct AttachmentLinkApiDto {
    std::optional<QString> url;
    std::optional<QString> expiresAt;

    static AttachmentLinkApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // Compares the texts, so the same file under a renewed address is a different value, and so is
    // an attachment that holds the link.
    bool operator==(const AttachmentLinkApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const AttachmentLinkApiDto& record, size_t seed = 0);

struct AttachmentApiDto {
    QString id;
    std::optional<QString> filename;
    std::optional<QString> url;
    std::optional<AttachmentLinkApiDto> link;
    std::optional<QString> contentType;
    std::optional<qint64> size;
    std::optional<QString> status;
    std::optional<QString> createdAt;
    std::optional<QString> kind;
    std::optional<AttachmentLinkApiDto> thumbnail;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> durationMs;
    // JsonTextWriter::write turns {3, 5} into [3,5], an empty list into [] and an absent one into
    // null, so empty and absent stay apart.
    std::optional<QList<qint64>> waveform;

    static AttachmentApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // The link's address wins over the record's own; never fails.
    conversation_domain::AttachmentEntity toEntity() const;
    bool operator==(const AttachmentApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const AttachmentApiDto& record, size_t seed = 0);

// The chat service's answer to the create step of an upload.
struct CreateAttachmentApiDto {
    QString attachmentId;
    QString uploadUrl;
    std::optional<QString> objectKey;
    std::optional<qint64> expiresIn;

    static CreateAttachmentApiDto fromJson(const common::Json& json);
    // The one way to JSON for this record: it has no writeTo, so jsonText does not take it.
    common::Json toJson() const;
    bool operator==(const CreateAttachmentApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const CreateAttachmentApiDto& record, size_t seed = 0);

}  // namespace conversation_data
