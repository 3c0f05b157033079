#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "presentation/calendar/calendar_controller.h"
#include "shared/screens/base_state.h"

namespace shared {
class MobileCalendarView;
}

namespace presentation {

// The calendar tab of the phone layout: the month bar and the phone
// calendar over the one permanent controller tagged "mobile_calendar", so
// the tab keeps its month and entries while the user is elsewhere. Tapping
// an entry opens the entry sheet; tapping a time opens the new-meeting sheet.
class MobileCalendarPage : public QWidget, public shared::BaseState<CalendarController> {
    Q_OBJECT
public:
    explicit MobileCalendarPage(QWidget* parent = nullptr);
    ~MobileCalendarPage() override;

    QString getTag() const override { return QString::fromLatin1(CalendarController::kMobileTag); }
    bool keepController() const override { return true; }

    // The phone calendar's controller, created and registered for good on first use.
    static CalendarController* kept();
    // The tab's top bar: the calendar title, the refresh button and the new-meeting button.
    static QWidget* navBar();

    shared::MobileCalendarView* view() const { return m_view; }

private:
    void openEntry(const shared::CalendarEntryViewItem& entry);
    QCoro::Task<> join(shared::CalendarEntryViewItem entry);

    shared::MobileCalendarView* m_view = nullptr;
};

}  // namespace presentation
