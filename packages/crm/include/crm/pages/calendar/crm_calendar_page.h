#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "crm/pages/calendar/crm_calendar_controller.h"
#include "shared/screens/base_state.h"

namespace shared {
class CalendarRefreshButton;
class CalendarSquareButton;
class MobileCalendarView;
}  // namespace shared

namespace crm {

struct CrmCalendarPageArgs {
    std::function<void()> onBack;
};

// The CRM's meetings in the phone calendar: a top bar (back, the calendar's
// title, refresh and a new-meeting button), the month bar and the day, week
// and month views. Each page has its own controller, tagged "crm_calendar_"
// and the page's identity. Tapping a meeting opens it in the event sheet,
// whose join button hands the meeting's web address to the desktop; tapping a
// free time opens the new-meeting form.
class CrmCalendarPage : public QWidget, public shared::BaseState<CrmCalendarController> {
    Q_OBJECT
public:
    explicit CrmCalendarPage(CrmCalendarPageArgs args, QWidget* parent = nullptr);
    ~CrmCalendarPage() override;

    QString getTag() const override;

    shared::MobileCalendarView* view() const { return m_view; }
    QWidget* backButton() const { return m_back; }
    shared::CalendarRefreshButton* refreshButton() const { return m_refresh; }
    shared::CalendarSquareButton* newMeetingButton() const { return m_new; }

    // Closes the event sheet and opens the meeting's address, when it has one
    // the desktop may open; does nothing for any other entry.
    static QCoro::Task<> join(shared::CalendarEntryViewItem entry);

private:
    void openEntry(const shared::CalendarEntryViewItem& entry);
    QWidget* topBar();

    CrmCalendarPageArgs m_args;
    QWidget* m_back = nullptr;
    shared::CalendarRefreshButton* m_refresh = nullptr;
    shared::CalendarSquareButton* m_new = nullptr;
    shared::MobileCalendarView* m_view = nullptr;
};

}  // namespace crm
