#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "common/date_time.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"

namespace crm {

class CrmOverviewController;

struct CrmOverviewPageArgs {
    std::function<void()> onOpenTasks;
    std::function<void()> onOpenMeetings;
    std::function<common::DateTime()> now;  // the clock; the system's when none
};

// The overview tab: the signed-in user's meetings of today, their tasks due
// today and the latest activity, each card with its own loading, empty and
// error state. Its controller is registered under "crm_overview_" and this
// page's identity, from the page's construction to its end.
class CrmOverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit CrmOverviewPage(CrmOverviewPageArgs args, QWidget* parent = nullptr);
    ~CrmOverviewPage() override;

    CrmOverviewController* controller() const { return m_controller; }
    QString tag() const { return m_tag; }
    QWidget* meetingsCard() const { return m_meetings; }
    QWidget* tasksCard() const { return m_tasks; }
    QWidget* activityCard() const { return m_activity; }

    // A meeting's length: "45 min", "1 h", "2 h 15".
    static QString lengthOf(const crm_domain::CrmMeetingEntity& meeting);
    // When an entry was made, seen at `now`: "HH:mm" today, "Yesterday HH:mm",
    // "3 Mar 14:05" this year, "3 Mar 2023 14:05" before; days are calendar days.
    static QString whenOf(const common::DateTime& time, const common::DateTime& now);
    // A task's due text seen at `now`: "Overdue", "Today" for 23:59, else "HH:mm".
    static QString dueOf(const common::DateTime& deadline, const common::DateTime& now);
    // The header's date: "EEEE, d MMMM" in the current locale, capitalised.
    static QString dayTitle(const common::DateTime& now);

private:
    void refreshMeetings();
    void refreshActivity();
    void refreshTasks();

    CrmOverviewPageArgs m_args;
    QString m_tag;
    CrmOverviewController* m_controller = nullptr;
    QWidget* m_meetings = nullptr;
    QWidget* m_tasks = nullptr;
    QWidget* m_activity = nullptr;
};

}  // namespace crm
