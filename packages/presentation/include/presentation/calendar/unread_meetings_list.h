#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "common/result.h"
#include "conversation_domain/entities/meeting_entity.h"
#include "shared/calendar/calendar_entry_view_item.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"

class QScrollArea;
class QVariantAnimation;

namespace presentation {

// What the owner gets when a meeting is opened: its next entry and the
// action that marks the meeting's conversation read.
using UnreadMeetingOpen = std::function<void(const shared::CalendarEntryViewItem&, std::function<void()> markRead)>;

// Where the card's meetings come from and where a read goes: its owner's
// controller.
struct UnreadMeetingsSource {
    std::function<QCoro::Task<common::Result<QList<conversation_domain::MeetingEntity>>>()> load;
    std::function<QCoro::Task<common::Result<common::Unit>>(QString conversationId)> markRead;
};

// The card of the meetings whose conversations have unread messages. It
// loads them from its source (the newest started load sets the list), reloads 500 ms
// after the last change of the unread counters, and hands a chosen meeting
// to its owner with a mark-read action. Without meetings it takes no room.
class UnreadMeetingsList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReloadDelayMs = 500;
    static constexpr qreal kRowHeight = 60;
    static constexpr int kMostRowsShown = 3;

    UnreadMeetingsList(UnreadMeetingsSource source, UnreadMeetingOpen onOpen, QMargins margin,
                       QWidget* parent = nullptr);
    ~UnreadMeetingsList() override;

    const shared::RxList<conversation_domain::MeetingEntity>& meetings() const { return m_meetings; }
    QScrollArea* scroll() const { return m_scroll; }
    QWidget* rows() const { return m_rows; }
    // Row `i`, in rows() coordinates.
    QRectF rowRect(int i) const;
    QTimer* reloadTimer() const { return m_reload; }
    // Moves the list's height to that of its rows in 200 ms, top edge fixed.
    QVariantAnimation* resizeAnimation() const { return m_resize; }

    QCoro::Task<> load();
    void open(const conversation_domain::MeetingEntity& meeting);
    QCoro::Task<> markRead(conversation_domain::MeetingEntity meeting);

    // "today", "tomorrow", "yesterday" or "EEE d MMM", counted in calendar days.
    static QString dayWord(const QDateTime& start);
    // The first occurrence not yet ended, else the next start, else the start.
    static QDateTime nextStart(const conversation_domain::MeetingEntity& meeting);
    // The count pill: "5", "99+" from 100 on; empty (a dot) below 1.
    static QString countText(qint64 unread);

private:
    void showList();

    UnreadMeetingsSource m_source;
    UnreadMeetingOpen m_onOpen;
    QMargins m_margin;
    shared::RxList<conversation_domain::MeetingEntity> m_meetings;
    shared::Worker m_unreadWorker;
    QTimer* m_reload = nullptr;
    int m_loadSeq = 0;
    QWidget* m_card = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVariantAnimation* m_resize = nullptr;
};

}  // namespace presentation
