#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QImage>
#include <QString>

#include "conversation_domain/entities/meeting_entity.h"
#include "shared/calendar/calendar_entry_view_item.h"
#include "shared/calendar/mobile_event_sheet.h"
#include "shared/widgets/chat/chat_widget.h"

class QTimer;

namespace conversation {

namespace cards {
class PaintedCard;
}

using MeetingChanged = std::function<void(const conversation_domain::MeetingEntity&)>;

// What the meeting views do outside themselves. standard() answers through
// the meeting service, opens the calendar's event sheet, joins the
// meeting's call and shows errors in the snack bar; tests give their own.
struct MeetingCardServices {
    std::optional<QString> myId;
    std::function<QCoro::Task<bool>(shared::CalendarEntryViewItem, shared::CalendarRsvp)> rsvp;
    std::function<QCoro::Task<bool>(shared::CalendarEntryViewItem)> join;
    std::function<QCoro::Task<std::optional<conversation_domain::MeetingEntity>>(QString meetingId)> loadMeeting;
    // Shows the event sheet of an entry with its join and answer actions.
    std::function<void(shared::CalendarEntryViewItem, std::function<void()> onJoin, shared::CalendarRsvpSender)>
        openSheet;
    std::function<void()> closeSheet;
    std::function<void(const QString& key)> showError;

    static MeetingCardServices standard();
};

// The invitation card of a scheduled meeting: title, next time, guests and
// their answers, and my answer buttons. It lives as long as its holder
// keeps it (keyed "meeting:" and the message id); `redraw` asks the list to
// paint its row again.
class MeetingInvitationCardWidget : public std::enable_shared_from_this<MeetingInvitationCardWidget> {
public:
    static constexpr qreal maxWidth = 560;
    static constexpr int rippleMs = 350;

    MeetingInvitationCardWidget(conversation_domain::MeetingEntity meeting, MeetingChanged meetingChanged,
                                MeetingCardServices services, std::function<void()> redraw);

    // The card rebuilt with the message's meeting: a different meeting
    // reads my answer again, except while an answer is being sent.
    void update(const conversation_domain::MeetingEntity& meeting, MeetingChanged meetingChanged);

    cards::PaintedCard card(qreal width) const;
    shared::ChatElement element(qreal width) const;
    // Where the guests' photos come from: the photo of an address once it
    // has come, a null image until then (the guest's initials show).
    void setPhotos(std::function<QImage(const QString& url)> photoOf) { m_photoOf = std::move(photoOf); }

    const conversation_domain::MeetingEntity& meeting() const { return m_meeting; }
    std::optional<shared::CalendarRsvp> answer() const { return m_answer; }
    bool busy() const { return m_busy; }
    std::optional<shared::CalendarEntryViewItem> calendarEntry() const;

    // Sends my answer; true when it is in place (also when it already was).
    QCoro::Task<bool> rsvp(shared::CalendarRsvp answer);
    void open();
    // How far the ripple of the last tap has run, 0 to 1; none when there is none.
    std::optional<qreal> rippleProgress() const;

    // "EEE dd.MM · HH:mm-HH:mm" of an entry in the application's locale.
    static QString when(const shared::CalendarEntryViewItem& entry);
    // "2 going · 1 no reply": the guests' answers, mine as the card shows it.
    QString answers(const QList<conversation_domain::MeetingInvitationEntity>& guests) const;
    // The name an avatar shows for an invitation.
    static QString guestName(const conversation_domain::MeetingInvitationEntity& invitation);
    std::optional<shared::CalendarRsvp> answerOf(const conversation_domain::MeetingEntity& meeting) const;

private:
    conversation_domain::MeetingEntity m_meeting;
    MeetingChanged m_meetingChanged;
    MeetingCardServices m_services;
    std::function<void()> m_redraw;
    std::function<QImage(const QString&)> m_photoOf;
    // The ink ripple of the last tap on the card: where it landed and when.
    std::optional<std::pair<QPointF, qint64>> m_ripple;
    std::shared_ptr<QTimer> m_rippleFrames;
    std::optional<shared::CalendarRsvp> m_answer;
    bool m_busy = false;
};

// The system text of an announced meeting with a link that loads the
// meeting and opens its event sheet.
class MeetingScheduledView : public std::enable_shared_from_this<MeetingScheduledView> {
public:
    MeetingScheduledView(QString meetingId, MeetingCardServices services, std::function<void()> redraw);

    cards::PaintedCard card(const QString& text, qreal width) const;
    bool busy() const { return m_busy; }
    QCoro::Task<> open();

private:
    QString m_meetingId;
    MeetingCardServices m_services;
    std::function<void()> m_redraw;
    bool m_busy = false;
};

// Joins the meeting of an entry from its sheet: closes the sheet, opens the
// call and says "meeting_join_failed" when it cannot.
QCoro::Task<> joinMeetingFromSheet(MeetingCardServices services, shared::CalendarEntryViewItem entry);

}  // namespace conversation
