#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/conversation_entity.h"

namespace conversation {

// The list a row belongs to by its kind.
enum class ConversationType { chats, groups, channels, agents };

// A conversation reduced to what a list row, a picker row, a badge or a toast
// needs: the final title, one avatar address, the DM peer's presence and
// status. Everything but `unreadCount` and `isSelected` is replaced by a copy
// when it changes.
struct ConversationViewItem {
    QString id;
    QString title;  // first character upper-cased
    qint64 memberCount = 0;
    std::optional<conversation_domain::MessageEntity> lastMessage;
    qint64 lastSeq = 0;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> lastMessageAt;
    ConversationType type = ConversationType::chats;
    std::optional<conversation_domain::ConversationKind> kind;  // none: a kind this program does not know
    qint64 unreadCount = 0;
    std::optional<QString> photoUrl;
    bool isSelected = false;
    bool isUntitled = false;  // the conversation's own title is blank
    bool isMuted = false;
    bool isOnline = false;
    conversation_domain::PresenceLevel presenceLevel = conversation_domain::PresenceLevel::offline;
    bool inCall = false;
    std::optional<qint64> presenceVersion;  // none counts as 0
    std::optional<QString> peerSsoId;       // DMs only
    std::optional<QString> agentId;
    std::optional<QString> agentName;  // trimmed, none when blank
    bool isSupport = false;
    bool isMeeting = false;
    std::optional<conversation_domain::MemberStatusEntity> status;  // the DM peer's, while in force

    bool operator==(const ConversationViewItem&) const = default;

    // `fallbackTitle` names a conversation that has no title of its own and
    // from which no better one can be made.
    static ConversationViewItem fromEntity(const conversation_domain::ConversationEntity& entity,
                                           const std::optional<QString>& fallbackTitle = std::nullopt);
    // Makes this fresh row the row of an entity read for it alone: the last
    // message moves into the row instead of being copied.
    void fillFrom(conversation_domain::ConversationEntity&& entity);

    static void _fillWithoutLastMessage(ConversationViewItem& row,
                                        const conversation_domain::ConversationEntity& entity,
                                        const std::optional<QString>& fallbackTitle);
    static QString _capitalized(const QString& text);
    static std::optional<QString> _titleFromMembers(const conversation_domain::ConversationEntity& entity);
    static std::optional<QString> _nonEmpty(const std::optional<QString>& text);
};

}  // namespace conversation
