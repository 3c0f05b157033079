#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QStringList>

#include "common/http/http_client.h"
#include "common/json.h"
#include "conversation_data/models/attachment_api_dto.h"
#include "conversation_data/models/conversation_api_dto.h"
#include "conversation_data/models/member_api_dto.h"
#include "conversation_data/models/message_api_dto.h"
#include "conversation_data/models/shared_item_api_dto.h"

namespace conversation_data {

// The query of the conversation list; absent values are not sent.
struct ConversationsQuery {
    std::optional<QString> q;
    std::optional<QStringList> kind;  // ConversationKind wire texts, one "kind" each
    std::optional<bool> meeting;
    std::optional<bool> agents;
    std::optional<bool> support;
    std::optional<qint64> limit;
    std::optional<QString> cursor;
};

// The query of a thread's page; absent values are not sent.
struct ThreadQuery {
    std::optional<qint64> limit;
    std::optional<qint64> page;
    std::optional<qint64> beforeSeq;
    std::optional<qint64> afterSeq;
};

// The typed client of the chat service's REST interface, on a "chatDio"
// client: one method per route, relative to the client's base address. Path
// values travel as one percent-encoded segment each ("." and ".." are refused
// before anything is sent). Bodies are the caller's JSON objects, sent as
// given. A status outside 2xx, a failed connection or a time-out raises the
// client's HttpException; a record answer that is absent or unreadable raises
// the reader's error. Nothing is caught, logged or retried here.
class ConversationApiService {
public:
    explicit ConversationApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // Conversations.
    QCoro::Task<ConversationsPageApiDto> getConversations(ConversationsQuery query);
    QCoro::Task<ConversationsPageApiDto> getAgentConversations(std::optional<QString> agentId,
                                                               std::optional<qint64> limit,
                                                               std::optional<QString> cursor);
    QCoro::Task<ConversationApiDto> getConversation(QString id);
    QCoro::Task<ConversationApiDto> createConversation(common::Json body);
    QCoro::Task<ConversationApiDto> createDirectConversation(common::Json body);
    QCoro::Task<> updateConversation(QString id, common::Json body);
    QCoro::Task<UnreadSummaryApiDto> getUnreadSummary();
    QCoro::Task<> markAllRead(common::Json body);
    QCoro::Task<> markRead(QString id, common::Json body);
    QCoro::Task<> muteConversation(QString id, common::Json body);
    QCoro::Task<> unmuteConversation(QString id);
    QCoro::Task<> sendTyping(QString id);

    // Members. The answer is a list of members, or an object with "results"
    // and "next_cursor".
    QCoro::Task<common::Json> getMembers(QString id, std::optional<QString> cursor);
    QCoro::Task<> addMembers(QString id, common::Json body);
    QCoro::Task<> removeMember(QString id, QString ssoId);

    // Messages and threads.
    QCoro::Task<MessagesPageApiDto> getMessages(QString id, std::optional<qint64> limit,
                                                std::optional<qint64> beforeSeq);
    QCoro::Task<MessageApiDto> sendMessage(QString id, common::Json body);
    QCoro::Task<ThreadPageApiDto> getThread(QString id, qint64 seq, ThreadQuery query);
    // A list of messages, or an object with "results".
    QCoro::Task<common::Json> getPinnedMessages(QString id);
    QCoro::Task<SharedItemsPageApiDto> getSharedItems(QString id, std::optional<QString> tab,
                                                      std::optional<qint64> limit, std::optional<QString> cursor);
    QCoro::Task<MessageApiDto> editMessage(QString id, common::Json body);
    QCoro::Task<> deleteMessage(QString id);
    QCoro::Task<> forwardMessage(QString id, common::Json body);
    QCoro::Task<> addReaction(QString id, QString emoji);
    QCoro::Task<> removeReaction(QString id, QString emoji);
    QCoro::Task<> pinMessage(QString id);
    QCoro::Task<> unpinMessage(QString id);
    // The poll, bare or under "poll".
    QCoro::Task<common::Json> votePoll(QString id, common::Json body);
    QCoro::Task<common::Json> closePoll(QString id);

    // Attachments.
    QCoro::Task<CreateAttachmentApiDto> createAttachment(common::Json body);
    QCoro::Task<> confirmAttachment(QString id);

    // The signed-in user.
    QCoro::Task<> sendActivity(common::Json body);
    // An object whose "auto_notes" holds the setting.
    QCoro::Task<common::Json> getPreferences();
    QCoro::Task<> updatePreferences(common::Json body);
    // The status, bare or under "status".
    QCoro::Task<common::Json> getMyStatus();
    QCoro::Task<> setMyStatus(common::Json body);
    QCoro::Task<> clearMyStatus();

private:
    using Query = QList<QPair<QString, QString>>;

    // Sends one request; `body` absent sends none.
    QCoro::Task<common::HttpResponse> send(QString method, QString path, Query query = {},
                                           std::optional<common::Json> body = std::nullopt);

    common::HttpClientPtr m_client;
};

}  // namespace conversation_data
