/*
 * Carries a page of conversations from JSON to domain entities in two steps: fromJson() builds
 * typed records that keep absent keys as empty optionals, and toEntity() maps those records. A
 * page holds conversations and a conversation may hold its assignee, so each type is declared
 * before the one that contains it. toJson() and writeJson() go the other way, one returning a
 * value, the other writing into the caller's string.
 */
#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "crm_data/models/task_api_dto.h"
#include "crm_domain/modules/conversations/entities/crm_conversation_entities.h"

// A page of the inbox as the CRM service sends it. Read strictly: a
// conversation without a text "conversation_id", an assignee without a text
// "id", or a key of another JSON kind than its field throws
// common::TypeError and fails the whole page. The mappings never fail.
namespace crm_data {

// The id is a text here, unlike a CrmActivityPersonApiDto's, which keeps whatever kind came.
struct CrmConversationPersonApiDto {
    QString id;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<TaskPhotoApiDto> photo;
    std::optional<bool> isMe;

    static CrmConversationPersonApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmConversationPersonEntity toEntity() const;
    bool operator==(const CrmConversationPersonApiDto&) const = default;
    QString toString() const;
};

struct CrmConversationApiDto {
    QString id;  // "conversation_id"
    std::optional<QString> channel;
    std::optional<QString> presentedChannel;
    std::optional<QString> title;
    std::optional<QString> avatarUrl;
    std::optional<bool> isRead;
    // An absent count and a count of 0 are different records: operator== tells an empty optional
    // from one holding 0.
    std::optional<qint64> unreadCount;
    std::optional<qint64> leadId;
    std::optional<qint64> opportunityId;
    std::optional<qint64> contactId;
    // Kept as the text that came, so a text that is no date still passes the strict read.
    std::optional<QString> lastMessageAt;
    std::optional<QString> lastMessageText;
    std::optional<qint64> lastMessageAttachmentsCount;
    std::optional<bool> lastMessageIsDeleted;
    std::optional<bool> isUnassigned;
    std::optional<bool> canReply;
    std::optional<bool> isPrivate;
    std::optional<CrmConversationPersonApiDto> assignee;
    std::optional<QString> state;

    static CrmConversationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    // Returns a plain entity, not an optional, so a conversation cannot report itself as one to
    // leave out, as a CrmActivityApiDto can.
    crm_domain::CrmConversationEntity toEntity() const;
    bool operator==(const CrmConversationApiDto&) const = default;
    QString toString() const;
};

struct CrmConversationsPageApiDto {
    // A number or nothing; an address sent as text is of another kind and fails the page.
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<CrmConversationApiDto>> results;

    static CrmConversationsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmConversationsPageEntity toEntity() const;
    bool operator==(const CrmConversationsPageApiDto&) const = default;
    QString toString() const;
};

// Records equal under operator== must hash alike, or a QHash or QSet keyed by them misses entries.
size_t qHash(const CrmConversationPersonApiDto& record, size_t seed = 0);
size_t qHash(const CrmConversationApiDto& record, size_t seed = 0);
size_t qHash(const CrmConversationsPageApiDto& record, size_t seed = 0);

}  // namespace crm_data
