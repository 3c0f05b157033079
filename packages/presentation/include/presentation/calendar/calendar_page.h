#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

#include "presentation/calendar/calendar_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;

namespace presentation {

class CalendarMonthViewWidget;
class CalendarSidebarWidget;
class CalendarTimeGridWidget;
class UnreadMeetingsList;

// The card of one entry over the calendar: its colour, title and times, the
// source, the guests and the place, and the answer, join and open buttons.
class CalendarPeekCardWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;

    struct Actions {
        std::function<void()> close;
        std::function<void()> open;
        std::function<void()> join;
        std::function<void(shared::CalendarRsvp)> answer;
    };

    CalendarPeekCardWidget(shared::CalendarEntryViewItem entry, Actions actions, QWidget* parent = nullptr);

    const shared::CalendarEntryViewItem& entry() const { return m_entry; }
    // "Friday, 18 December · 10:00 – 10:45", or "… · all day".
    static QString dateLine(const shared::CalendarEntryViewItem& entry);
    QString titleText() const;
    QString dateText() const;
    QLabel* guestsLine() const { return m_guests; }
    QLabel* locationLine() const { return m_location; }
    QPushButton* closeButton() const { return m_close; }
    // The buttons in order, by their translation keys.
    QList<QPushButton*> buttons() const { return m_buttons; }
    QPushButton* button(const QString& key) const;
    static bool isFilled(const QPushButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    shared::CalendarEntryViewItem m_entry;
    Actions m_actions;
    QLabel* m_title = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_guests = nullptr;
    QLabel* m_location = nullptr;
    QPushButton* m_close = nullptr;
    QList<QPushButton*> m_buttons;
};

// The calendar section of the desktop window: the sidebar, the toolbar, the
// unread meetings, the month view or time grid of the current view, and the
// peek card of the selected entry. It owns a CalendarController of its own.
class CalendarPage : public QWidget, public shared::BaseState<CalendarController> {
    Q_OBJECT
public:
    explicit CalendarPage(QWidget* parent = nullptr);
    ~CalendarPage() override;

    CalendarSidebarWidget* sidebar() const { return m_sidebar; }
    QPushButton* todayButton() const { return m_today; }
    QPushButton* monthButton() const { return m_month; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* viewButton(shared::CalendarView view) const;
    // The raised mark of the current view and its 150 ms move to a new view.
    QWidget* viewMark() const { return m_viewMark; }
    QPropertyAnimation* viewSwitchAnimation() const { return m_viewSwitch; }
    UnreadMeetingsList* unreadMeetings() const { return m_unread; }
    CalendarMonthViewWidget* monthView() const;
    CalendarTimeGridWidget* timeGrid() const;
    CalendarPeekCardWidget* peekCard() const { return m_peek; }
    bool hasPendingRead() const { return m_pendingRead.has_value(); }

    void openNewMeeting();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PendingRead {
        QString entryId;
        std::function<void()> markRead;
    };

    void showToolbar();
    void showView();
    void showPeek();
    void placePeek();
    QCoro::Task<> pickMonth();
    QCoro::Task<> answer(shared::CalendarEntryViewItem entry, shared::CalendarRsvp answer);
    QCoro::Task<> join(shared::CalendarEntryViewItem entry);

    CalendarSidebarWidget* m_sidebar = nullptr;
    QWidget* m_area = nullptr;
    QPushButton* m_today = nullptr;
    QPushButton* m_month = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QList<QPushButton*> m_views;
    QWidget* m_viewMark = nullptr;
    QPropertyAnimation* m_viewSwitch = nullptr;
    UnreadMeetingsList* m_unread = nullptr;
    QVBoxLayout* m_viewSlot = nullptr;
    QWidget* m_view = nullptr;
    CalendarPeekCardWidget* m_peek = nullptr;
    std::optional<PendingRead> m_pendingRead;
};

}  // namespace presentation
