#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include "call_domain/entities/call_entity.h"
#include "conversation/list/conversation_view_item.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace conversation {

// One tab of the call history: its calls in the service's order, whether its
// first page is on its way, and the cursor of the next page (none: no more).
struct CallsTab {
    explicit CallsTab(bool missedOnly) : missedOnly(missedOnly) {}

    const bool missedOnly;
    shared::RxList<call_domain::CallEntity> calls;
    shared::Rx<bool> loading{true};
    std::optional<QString> cursor;
    // The ids of `calls`: a page is told from what is held without a walk over it.
    QSet<QString> ids;
};

// How a call went for the user.
enum class CallOutcome { live, outgoing, noAnswer, incoming, missed, declined };

// The call history's two tabs, read page by page from the calls service, and
// the conversation rows that name and picture the calls (taken from the
// conversation list when it has them, else fetched once per page life).
class CallsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    CallsController();

    CallsTab allTab{false};
    CallsTab missedTab{true};
    shared::Rx<QHash<QString, ConversationViewItem>> conversations;

    // Both tabs' first pages, at once.
    void init();
    QCoro::Task<> refreshTab(CallsTab& tab);
    // Appends the next page; whether a further one exists.
    QCoro::Task<bool> loadMore(CallsTab& tab);

    CallOutcome outcomeOf(const call_domain::CallEntity& call) const;
    QString titleOf(const call_domain::CallEntity& call) const;
    std::optional<QString> photoOf(const call_domain::CallEntity& call) const;
    const ConversationViewItem* conversationOf(const call_domain::CallEntity& call) const;

    // 0:05, 12:40, 1:02:05.
    static QString _formatDuration(qint64 seconds);
    // "HH:mm" today, "d MMM" this year, "d MMM yyyy" before, in `locale`.
    static QString _formatDate(const std::optional<common::DateTime>& time, const QString& locale,
                               const QDateTime& now = QDateTime::currentDateTime());

    void onClose() override;
    bool closed() const { return m_closed; }
    const QString& userId() const { return _userId; }

private:
    void _loadConversations(const QList<call_domain::CallEntity>& calls);

    QSet<QString> _requestedConversations;
    QString _userId;
    bool m_closed = false;
};

}  // namespace conversation
