#pragma once

#include <chrono>
#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "conversation_domain/entities/conversation_kind.h"

// The parameters of the operations that change something on the chat service.
// Optional fields are absent when not given.
namespace conversation_domain {

struct SendMessageUseCaseParams {
    QString conversationId;
    QString body;  // "" for a voice note without text
    QString clientMsgId;
    QList<QString> attachmentIds;
    std::optional<QString> subject;
    std::optional<qint64> threadSeq;   // a reply in a thread
    std::optional<qint64> replyToSeq;  // a quoted reply
    std::optional<common::Json> pageContext;

    bool operator==(const SendMessageUseCaseParams&) const = default;
};

struct EditMessageUseCaseParams {
    QString conversationId;
    QString messageId;
    QString body;

    bool operator==(const EditMessageUseCaseParams&) const = default;
};

struct DeleteMessageUseCaseParams {
    QString messageId;

    bool operator==(const DeleteMessageUseCaseParams&) const = default;
};

struct ForwardMessageUseCaseParams {
    QString messageId;
    QList<QString> conversationIds;
    QString body;

    bool operator==(const ForwardMessageUseCaseParams&) const = default;
};

struct SetReactionUseCaseParams {
    QString messageId;
    QString emoji;
    bool add = true;  // false removes the user's reaction

    bool operator==(const SetReactionUseCaseParams&) const = default;
};

struct SetMessagePinnedUseCaseParams {
    QString messageId;
    bool pinned = true;

    bool operator==(const SetMessagePinnedUseCaseParams&) const = default;
};

struct CreatePollUseCaseParams {
    QString conversationId;
    QString clientMsgId;
    QString question;
    QList<QString> options;  // the option texts in display order
    bool anonymous = false;
    bool multiple = false;
    std::optional<common::DateTime> closesAt;
    std::optional<qint64> threadSeq;

    bool operator==(const CreatePollUseCaseParams&) const = default;
};

struct VotePollUseCaseParams {
    QString messageId;
    QList<qint64> optionIds;  // the user's complete choice

    bool operator==(const VotePollUseCaseParams&) const = default;
};

struct CreateConversationUseCaseParams {
    ConversationKind kind = ConversationKind::group;
    QString name;
    QString topic;
    bool isPrivate = false;
    QList<QString> memberSsoIds;

    bool operator==(const CreateConversationUseCaseParams&) const = default;
};

struct CreateDirectConversationUseCaseParams {
    QString ssoId;  // the other user

    bool operator==(const CreateDirectConversationUseCaseParams&) const = default;
};

struct AddConversationMembersUseCaseParams {
    QString conversationId;
    QList<QString> ssoIds;

    bool operator==(const AddConversationMembersUseCaseParams&) const = default;
};

// Removing the signed-in user's own id leaves the conversation.
struct RemoveConversationMemberUseCaseParams {
    QString conversationId;
    QString ssoId;

    bool operator==(const RemoveConversationMemberUseCaseParams&) const = default;
};

struct RenameConversationUseCaseParams {
    QString conversationId;
    QString name;

    bool operator==(const RenameConversationUseCaseParams&) const = default;
};

struct ArchiveConversationUseCaseParams {
    QString conversationId;
    bool archived = true;  // false restores

    bool operator==(const ArchiveConversationUseCaseParams&) const = default;
};

struct MuteConversationUseCaseParams {
    QString conversationId;
    std::optional<common::DateTime> until;  // absent mutes without an end

    bool operator==(const MuteConversationUseCaseParams&) const = default;
};

struct UnmuteConversationUseCaseParams {
    QString conversationId;

    bool operator==(const UnmuteConversationUseCaseParams&) const = default;
};

struct MarkConversationReadUseCaseParams {
    QString conversationId;
    qint64 seq = 0;  // read up to this sequence number

    bool operator==(const MarkConversationReadUseCaseParams&) const = default;
};

struct MarkAllConversationsReadUseCaseParams {
    QList<QString> conversationIds;  // empty: every conversation

    bool operator==(const MarkAllConversationsReadUseCaseParams&) const = default;
};

struct SendTypingUseCaseParams {
    QString conversationId;

    bool operator==(const SendTypingUseCaseParams&) const = default;
};

struct SendActivityUseCaseParams {
    bool active = true;  // false when the user is away from this desktop

    bool operator==(const SendActivityUseCaseParams&) const = default;
};

struct UploadAttachmentUseCaseParams {
    QString filePath;
    bool isVoice = false;
    std::optional<std::chrono::microseconds> duration;  // playing time of a voice note

    bool operator==(const UploadAttachmentUseCaseParams&) const = default;
};

}  // namespace conversation_domain
