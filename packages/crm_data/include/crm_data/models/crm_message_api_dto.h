#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "crm_domain/modules/conversations/entities/crm_message_entities.h"

// A page of a conversation's messages as the CRM service sends it. Read
// strictly: a message without a numeric "id", or a key of another JSON kind
// than its field, throws common::TypeError and fails the whole page; only
// "next" is read loosely (pageOf). Mapping an attachment throws the same
// error for a "_content_type" in its metadata that is not a text or a
// "_size" that is not a number; nothing else in the mappings fails.
namespace crm_data {

struct CrmAttachmentPreviewApiDto {
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> thumbUrl;
    std::optional<QString> displayUrl;
    std::optional<QString> fullUrl;

    static CrmAttachmentPreviewApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmAttachmentPreviewApiDto&) const = default;
    QString toString() const;
};

struct CrmMessageAttachmentApiDto {
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> file;
    std::optional<QString> downloadUrl;
    std::optional<CrmAttachmentPreviewApiDto> preview;
    std::optional<common::Json> metadata;  // an object, kept whole

    static CrmMessageAttachmentApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmMessageAttachmentEntity toEntity() const;
    bool operator==(const CrmMessageAttachmentApiDto&) const = default;
    QString toString() const;
};

struct CrmMessageApiDto {
    qint64 id = 0;
    std::optional<QString> direction;
    std::optional<QString> author;
    std::optional<QString> authorName;
    std::optional<bool> sentByAutomation;
    std::optional<QString> text;
    std::optional<QString> type;
    std::optional<CrmMessageAttachmentApiDto> attachment;
    std::optional<QString> status;
    std::optional<QString> errorMessage;
    std::optional<bool> isDeleted;
    std::optional<QString> readAt;
    std::optional<QString> editedAt;
    std::optional<QString> createdAt;

    static CrmMessageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmMessageEntity toEntity() const;
    bool operator==(const CrmMessageApiDto&) const = default;
    QString toString() const;
};

struct CrmMessagesPageApiDto {
    std::optional<qint64> next;  // a page number, see pageOf
    std::optional<QList<CrmMessageApiDto>> results;

    static CrmMessagesPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmMessagesPageEntity toEntity() const;
    bool operator==(const CrmMessagesPageApiDto&) const = default;
    QString toString() const;

    // The page number a "next" value names: a JSON integer (written without
    // a point or an exponent) is one; a text is an address whose "page"
    // parameter holds it, or else the number itself (blanks, a sign and
    // "0x" allowed); anything else, or a text that does not read, is none.
    static std::optional<qint64> pageOf(const common::Json& value);
};

size_t qHash(const CrmAttachmentPreviewApiDto& record, size_t seed = 0);
size_t qHash(const CrmMessageAttachmentApiDto& record, size_t seed = 0);
size_t qHash(const CrmMessageApiDto& record, size_t seed = 0);
size_t qHash(const CrmMessagesPageApiDto& record, size_t seed = 0);

}  // namespace crm_data
