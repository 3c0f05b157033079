#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "shared/widgets/scaffolds/mini_app_theme.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace crm {

class CrmDashedButton;
class CrmSegmented;
class CrmSwitch;

// Who an attendee row stands for: the user, a CRM contact, or an address
// from outside the CRM.
enum class CrmAttendeeKind { you, contact, email };

// The chip of a kind: "You", "Contact", "Guest", each in its own tint.
QString crmAttendeeKindLabel(CrmAttendeeKind kind);
shared::MiniAppTint crmAttendeeKindTint(CrmAttendeeKind kind);

struct CrmAttendee {
    QString name;
    QString subtitle;
    QString initials;
    QColor color;
    CrmAttendeeKind kind = CrmAttendeeKind::contact;

    bool operator==(const CrmAttendee&) const = default;
};

struct CrmNewMeetingPageArgs {
    // The signed-in user's name, shown on the organiser's row.
    QString yourName;
    // The header's close button.
    std::function<void()> onClose;
};

// The form for scheduling a CRM meeting: title and agenda, when, where,
// attendees, invitations and a linked record. It is a local editor: its
// choices live in the page and nothing is sent. The service has no way to
// create CRM meetings yet, so "Schedule meeting" says so and keeps the form
// as it is. The date, the start time and the linked record are fixed sample
// values; the attendees start with the user and two sample rows.
class CrmNewMeetingPage : public QWidget {
    Q_OBJECT
public:
    enum class Place { video, inPerson, phone };
    static constexpr std::array<int, 4> kDurations{15, 30, 45, 60};
    static inline const QColor kOutsideColor = QColor::fromRgba(0xFF64748B);

    explicit CrmNewMeetingPage(CrmNewMeetingPageArgs args, QWidget* parent = nullptr);

    // "Video", "In person", "Phone".
    static QString placeLabel(Place place);
    // 12:00 plus `minutes`, as "HH:mm".
    static QString endTime(int minutes);
    // "15 min", "30 min", "45 min", "1 h".
    static QString durationLabel(int minutes);
    // The footer's note for `rows` attendee rows, one of them the user's.
    static QString invitationNote(bool invitationsOn, qsizetype rows);
    // The row an outside address makes: the text trimmed, when an at sign
    // stands after its first character; none otherwise.
    static std::optional<CrmAttendee> outsideAttendee(const QString& text);

    int duration() const { return m_duration; }
    Place place() const { return m_place; }
    bool invitationsOn() const { return m_invitations; }
    bool recordLinked() const { return m_linked; }
    const QList<CrmAttendee>& attendees() const { return m_attendees; }

    QWidget* closeButton() const { return m_close; }
    QLineEdit* titleInput() const { return m_title; }
    QPlainTextEdit* agendaInput() const { return m_agenda; }
    QLabel* timeText() const { return m_time; }
    QWidget* durationButton(int minutes) const;
    // Whether the button of `minutes` shows as the chosen one.
    bool isHighlighted(int minutes) const;
    CrmSegmented* placeControl() const { return m_placeControl; }
    QWidget* videoCard() const { return m_video; }
    QWidget* addressField() const { return m_address; }
    QWidget* phoneNote() const { return m_phone; }
    QLabel* attendeesTitle() const { return m_attendeesTitle; }
    QLineEdit* searchInput() const { return m_search; }
    // The remove button of row `index`; none for the user's row.
    QWidget* removeButton(int index) const;
    QList<QWidget*> attendeeRows() const { return m_rows; }
    QLineEdit* emailInput() const { return m_email; }
    QWidget* addButton() const { return m_add; }
    CrmSwitch* invitationsSwitch() const { return m_switch; }
    CrmDashedButton* linkButton() const { return m_link; }
    QWidget* linkedCard() const { return m_linkedCard; }
    QWidget* unlinkButton() const { return m_unlink; }
    QLabel* footerNote() const { return m_note; }
    QPushButton* scheduleButton() const { return m_schedule; }

    void setDuration(int minutes);
    void setPlace(Place place);
    void setInvitations(bool on);
    void setRecordLinked(bool linked);
    void removeAttendee(int index);
    // "Add": appends the e-mail input's address and empties the input, or
    // does nothing when the text is no address.
    void addEmail();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* header();
    QWidget* titleSection();
    QWidget* whenSection();
    QWidget* whereSection();
    QWidget* attendeesSection();
    QWidget* invitationsSection();
    QWidget* linkSection();
    QWidget* footer();
    QWidget* attendeeRow(const CrmAttendee& attendee);
    void showCount();
    void showNote();
    void schedule();

    CrmNewMeetingPageArgs m_args;
    int m_duration = 30;
    Place m_place = Place::video;
    bool m_invitations = false;
    bool m_linked = false;
    QList<CrmAttendee> m_attendees;

    QWidget* m_column = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_close = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_agenda = nullptr;
    QLabel* m_time = nullptr;
    QList<QWidget*> m_durationButtons;
    CrmSegmented* m_placeControl = nullptr;
    QWidget* m_video = nullptr;
    QWidget* m_address = nullptr;
    QWidget* m_phone = nullptr;
    QLabel* m_attendeesTitle = nullptr;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<QWidget*> m_rows;
    QLineEdit* m_email = nullptr;
    QWidget* m_add = nullptr;
    CrmSwitch* m_switch = nullptr;
    CrmDashedButton* m_link = nullptr;
    QWidget* m_linkedCard = nullptr;
    QWidget* m_unlink = nullptr;
    QWidget* m_mailIcon = nullptr;
    QWidget* m_mailTickIcon = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_schedule = nullptr;
};

}  // namespace crm
