#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

// The inbox of the CRM: conversations over the organisation's channels.
namespace crm_domain {

// The user a conversation is assigned to.
struct CrmConversationPersonEntity {
    QString id;
    QString name;  // trimmed; may be empty
    std::optional<QString> email;
    std::optional<QString> photoUrl;
    bool isMe = false;  // the signed-in user

    bool operator==(const CrmConversationPersonEntity&) const = default;
    QString toString() const;
};

struct CrmConversationEntity {
    QString id;
    QString channel;      // the channel to show
    QString channelCode;  // the channel in addresses ("integrations/<code>/messages")
    QString title;
    std::optional<QString> avatarUrl;  // never empty
    bool isRead = true;
    qint64 unreadCount = 0;
    std::optional<qint64> leadId;
    std::optional<qint64> opportunityId;
    std::optional<qint64> contactId;
    std::optional<common::DateTime> lastMessageAt;  // local
    QString lastMessageText;
    qint64 lastMessageAttachmentsCount = 0;
    bool lastMessageIsDeleted = false;
    bool isUnassigned = true;
    bool canReply = false;
    bool isPrivate = false;
    std::optional<CrmConversationPersonEntity> assignee;
    QString state = QStringLiteral("open");

    // Every state but "done" (exactly) is open.
    bool isOpen() const { return state != QLatin1String("done"); }
    bool operator==(const CrmConversationEntity&) const = default;
    QString toString() const;
};

struct CrmConversationsPageEntity {
    std::optional<qint64> next;
    std::optional<qint64> previous;
    QList<CrmConversationEntity> conversations;  // in the service's order

    bool operator==(const CrmConversationsPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const CrmConversationPersonEntity& record, size_t seed = 0);
size_t qHash(const CrmConversationEntity& record, size_t seed = 0);
size_t qHash(const CrmConversationsPageEntity& record, size_t seed = 0);

}  // namespace crm_domain
