#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "shared/calendar/calendar_entry_view_item.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace shared {

// Sends the user's answer; completes with true on success.
using CalendarRsvpSender = std::function<QCoro::Task<bool>(CalendarRsvp)>;

// One entry in a sheet: title, time, place, calendar, guests and reminder,
// the answer buttons and the join button. It knows nothing of meetings: the
// opener passes the entry and the callbacks that join and answer.
class MobileEventSheet : public QWidget {
    Q_OBJECT
public:
    MobileEventSheet(CalendarEntryViewItem entry, std::function<void()> onJoin, CalendarRsvpSender onRsvp,
                     QWidget* parent = nullptr);

    // Shows the sheet through the app router (a dialog on desktop layouts).
    static QCoro::Task<> open(CalendarEntryViewItem entry, std::function<void()> onJoin, CalendarRsvpSender onRsvp);

    // "09:00 – 10:30 · 90 min", or the all-day text for an entry without an end.
    static QString timeText(const CalendarEntryViewItem& entry);

    const CalendarEntryViewItem& entry() const { return m_entry; }
    const std::optional<CalendarRsvp>& answer() const { return m_answer; }
    bool busy() const { return m_busy; }
    // The detail rows' texts, in order (for the row of guests: the names shown).
    QStringList rowTexts() const;
    QPushButton* rsvpButton(CalendarRsvp answer) const;
    QPushButton* joinButton() const { return m_join; }
    QWidget* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> rsvp(CalendarRsvp answer);
    void showAnswer();
    void addRow(QVBoxLayout* column, const QString& icon, const QString& text, const QString& subtitle,
                QWidget* custom = nullptr);

    CalendarEntryViewItem m_entry;
    std::function<void()> m_onJoin;
    CalendarRsvpSender m_onRsvp;
    std::optional<CalendarRsvp> m_answer;
    bool m_busy = false;
    QStringList m_rowTexts;
    QList<QPushButton*> m_rsvpButtons;
    QPushButton* m_join = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_handle = nullptr;
};

}  // namespace shared
