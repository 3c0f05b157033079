/*
 * Reads the chat service's conversations and their pages from JSON and maps them to domain
 * entities. A page holds ConversationApiDto records, which nest the last message, the member
 * preview, presence, agent, support line and provider; toEntity on the page or on one conversation
 * hands the result to the domain. toJson gives the JSON tree back, and as these records have no
 * writeTo, jsonText does not take them. Optional fields keep a value that did not arrive apart
 * from an empty text, a zero or false.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "conversation_data/models/as_is_json.h"
#include "conversation_data/models/attachment_api_dto.h"
#include "conversation_data/models/chat_mapping.h"
#include "conversation_data/models/member_api_dto.h"
#include "conversation_domain/entities/conversation_entity.h"

namespace conversation_data {

struct ConversationPresenceApiDto {
    // Absent and false are different values: an absent one says nothing about the person, so test
    // that it is set before reading it.
    std::optional<bool> online;
    std::optional<QString> level;
    std::optional<bool> inCall;
    std::optional<qint64> version;
    std::optional<QString> lastSeenAt;

    static ConversationPresenceApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ConversationPresenceApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationPresenceApiDto& record, size_t seed = 0);

struct ConversationAgentApiDto {
    // The three fields have one type, so a change of their order would still compile and silently
    // move values in positional initialisers: {a, b} sets id and name.
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> avatarUrl;

    static ConversationAgentApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // None when the id is blank.
    std::optional<conversation_domain::ConversationAgentEntity> toEntity() const;
    bool operator==(const ConversationAgentApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationAgentApiDto& record, size_t seed = 0);

struct SupportProviderApiDto {
    std::optional<QString> id;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;

    static SupportProviderApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const SupportProviderApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const SupportProviderApiDto& record, size_t seed = 0);

struct SupportLineRefApiDto {
    std::optional<QString> id;
    // The id may be all there is, since a line can arrive as a bare id text; do not count on key
    // or name.
    std::optional<QString> key;
    std::optional<QString> name;

    static SupportLineRefApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const SupportLineRefApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const SupportLineRefApiDto& record, size_t seed = 0);

// The last-message preview inside a conversation.
struct ConversationMessageApiDto {
    QString id;
    std::optional<qint64> seq;
    std::optional<QString> kind;
    std::optional<QString> body;
    std::optional<QString> senderSsoId;
    std::optional<QString> senderName;
    std::optional<QString> createdAt;
    std::optional<QString> deletedAt;
    // Kept unread and shared between copies. {"a":1,"b":2} and {"b":2,"a":1} are equal here, so
    // compare records rather than dumped texts to find a real change.
    std::optional<AsIsJson> systemEvent;
    std::optional<QList<AttachmentApiDto>> attachments;
    std::optional<QString> attachmentKind;
    // Entries stay in the order of the JSON object, which mentionNames follows, while the equality
    // ignores that order.
    std::optional<SendersById> mentionedUsers;
    std::optional<bool> mentionsAll;

    static ConversationMessageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // The preview does not name its conversation, so the caller passes the id.
    conversation_domain::MessageEntity toEntity(const QString& conversationId) const;
    bool operator==(const ConversationMessageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationMessageApiDto& record, size_t seed = 0);

struct ConversationApiDto {
    QString id;
    std::optional<QString> kind;
    std::optional<QString> name;
    std::optional<QString> topic;
    std::optional<bool> isPrivate;
    std::optional<QString> createdAt;
    std::optional<QString> archivedAt;
    std::optional<QString> lastMessageAt;
    std::optional<qint64> lastSeq;
    std::optional<ConversationMessageApiDto> lastMessage;
    std::optional<qint64> unreadCount;
    std::optional<qint64> unreadMentions;
    std::optional<qint64> myLastReadSeq;
    std::optional<QString> myRole;
    std::optional<bool> myMuted;
    std::optional<QString> myMutedUntil;
    std::optional<QList<ConversationMemberApiDto>> membersPreview;
    std::optional<qint64> memberCount;
    std::optional<ConversationPresenceApiDto> presence;
    std::optional<bool> isMeeting;
    std::optional<QString> photoUrl;
    std::optional<QString> photoLargeUrl;
    std::optional<QString> agentId;
    // A record here does not guarantee an agent for the domain: its toEntity gives none when the
    // id is blank.
    std::optional<ConversationAgentApiDto> agent;
    std::optional<QString> threadMode;
    std::optional<SupportLineRefApiDto> line;  // an object, or a bare id text
    std::optional<SupportProviderApiDto> provider;

    static ConversationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // Whether the conversation is muted is decided against `now`, read once.
    conversation_domain::ConversationEntity toEntity(const common::DateTime& now = common::DateTime::now()) const;
    // Goes down into the nested records: a renewed attachment address in lastMessage is enough to
    // make two conversations unequal.
    bool operator==(const ConversationApiDto&) const = default;
    QString toString() const;
};

// Qt's hash containers need equal records to hash alike under one seed, so the key order inside
// systemEvent and mentionedUsers must not reach this value.
size_t qHash(const ConversationApiDto& record, size_t seed = 0);

struct ConversationsPageApiDto {
    std::optional<QList<ConversationApiDto>> results;
    std::optional<QString> nextCursor;

    static ConversationsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // The default moment is taken anew at each call. To judge several pages by one moment, read
    // the clock once and pass it to each call.
    conversation_domain::ConversationsPageEntity toEntity(const common::DateTime& now = common::DateTime::now()) const;
    bool operator==(const ConversationsPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const ConversationsPageApiDto& record, size_t seed = 0);

}  // namespace conversation_data
