#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "crm_domain/modules/conversations/entities/crm_conversation_entities.h"
#include "crm_domain/modules/conversations/entities/crm_message_entities.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/fullscreen_chat_image.h"
#include "squad_domain/entities/card_pause_entity.h"

namespace crm {

// One conversation of the inbox: its messages, newest first, page after page
// towards the oldest, and the AI agent's pause state of its opportunity. It
// reads only; the chat list shows its rows.
class CrmConversationController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit CrmConversationController(crm_domain::CrmConversationEntity conversation, QObject* parent = nullptr);

    const crm_domain::CrmConversationEntity conversation;
    shared::RxList<crm_domain::CrmMessageEntity> messages;
    shared::Rx<bool> loading{false};
    shared::Rx<bool> loadingMore{false};
    shared::Rx<bool> failed{false};
    shared::Rx<std::optional<qint64>> nextPage;
    shared::Rx<std::optional<squad_domain::CardPauseEntity>> cardPause;
    // The messages as the chat list draws them, oldest first, and under the
    // newest, once the conversation is taken over on the page, its chip.
    shared::ChatRowStore* rows() { return &m_rows; }
    // The pictures of the messages held, oldest first: the gallery a tapped picture opens.
    const shared::Rx<QList<shared::FullscreenChatImage>>* images() const { return &m_images; }
    // Where the picture of a message stands in images(), or -1.
    int imageIndexOf(qint64 messageId) const;
    static QString heroTagOf(qint64 messageId);
    // Shows or hides the "taken over" chip under the newest message.
    void setTaken(bool taken);
    static constexpr const char* kTakenRow = "crm_taken";
    // The author id of the signed-in side's messages in the rows.
    static QString outboundAuthor() { return QStringLiteral("crm_outbound"); }

    void onInit() override;
    QCoro::Task<> load();
    QCoro::Task<> loadMore();
    QCoro::Task<> loadAiState();
    // A message's row: a custom row that carries the message for its bubble
    // (CrmMessageBubble::rowBuilder).
    static shared::ChatRow rowOf(const crm_domain::CrmMessageEntity& message);
    // The metadata key of a row whose message has no time.
    static constexpr const char* kUndated = "crm_undated";
    // Whether a day separator stands above `row`, given the older row before it.
    bool separatorAbove(const shared::ChatRow& row, const shared::ChatRow* older) const;
    // A day separator's text: "today", "yesterday", else "d MMMM" (with the year before this one); calendar days.
    static QString dayOf(const common::DateTime& time, const common::DateTime& now);

private:
    void showRows(const QList<shared::ChatRow>& messageRows);
    void updateImages();

    int m_generation = 0;
    bool m_taken = false;
    shared::ChatRowStore m_rows;
    shared::Rx<QList<shared::FullscreenChatImage>> m_images;
};

}  // namespace crm
