#pragma once

#include <functional>

#include <QWidget>

#include "presentation/account/workspace_placeholder_controller.h"
#include "presentation/tasks/task_view_item.h"
#include "shared/screens/base_state.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace conversation {
class ConversationsEntry;
}

namespace presentation {

class CalendarPage;
class DesktopTasksPage;
class MobileCalendarPage;
class TaskPage;

// The workspace's main page until the workspace exists: it names the
// signed-in user and hosts the tasks section (with the task application:
// the desktop tasks page, or the phone tasks tab below 900) and the calendar
// section (with the chat application: the desktop calendar page, or the
// phone calendar tab) and the user's conversations, one at a time, switched by the strip at the top; the
// strip also opens the virtual office over them and leaves it again.
class WorkspacePlaceholderPage : public QWidget, public shared::BaseState<WorkspacePlaceholderController> {
    Q_OBJECT
public:
    explicit WorkspacePlaceholderPage(QWidget* parent = nullptr);
    ~WorkspacePlaceholderPage() override;

    enum class Section { tasks, calendar, chats };

    QString shownName() const;
    // The tasks section, once it has been shown.
    DesktopTasksPage* tasksPage() const { return m_tasksPage; }
    bool showsTasks() const;
    bool showsCalendar() const;
    void showSection(Section section);
    CalendarPage* calendarPage() const { return m_calendarPage; }
    TaskPage* phoneTasks() const { return m_phoneTasks; }
    MobileCalendarPage* phoneCalendar() const { return m_phoneCalendar; }
    QPushButton* sectionButton(Section section) const;
    // The user's conversations (with the chat application), once shown.
    conversation::ConversationsEntry* chats() const { return m_chats; }
    // Opens the virtual office (until the workspace shell hosts it); the
    // first opening starts the office's knock service for the signed-in user.
    void openOffice();
    // Leaves the office for the section the page showed before.
    void closeOffice();
    bool showsOffice() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showUser(const QString& name, const QString& email);
    void updateSection();

    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_headerName = nullptr;
    QStackedWidget* m_sections = nullptr;
    QWidget* m_strip = nullptr;
    QPushButton* m_tasksButton = nullptr;
    QPushButton* m_calendarButton = nullptr;
    QPushButton* m_chatsButton = nullptr;
    QWidget* m_chatsSection = nullptr;
    conversation::ConversationsEntry* m_chats = nullptr;
    QWidget* m_tasksSection = nullptr;
    QWidget* m_officeSection = nullptr;
    QPushButton* m_officeButton = nullptr;
    bool m_officeOpen = false;
    bool m_startedKnocks = false;
    DesktopTasksPage* m_tasksPage = nullptr;
    QWidget* m_calendarSection = nullptr;
    CalendarPage* m_calendarPage = nullptr;
    QWidget* m_phoneTasksSection = nullptr;
    TaskPage* m_phoneTasks = nullptr;
    QWidget* m_phoneCalendarSection = nullptr;
    MobileCalendarPage* m_phoneCalendar = nullptr;
    Section m_section = Section::tasks;
    TaskRow m_openTask;
    bool m_madeTaskController = false;
};

}  // namespace presentation
