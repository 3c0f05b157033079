#pragma once

#include <functional>

#include <QWidget>

#include "presentation/account/workspace_placeholder_controller.h"
#include "presentation/tasks/task_view_item.h"
#include "shared/screens/base_state.h"

class QLabel;
class QStackedWidget;

namespace presentation {

class DesktopTasksPage;

// The workspace's main page until the workspace exists: it names the
// signed-in user and, on the desktop layout of an organisation with the task
// application, hosts the tasks section (registering the shared
// TaskController when none is, and keeping the open task).
class WorkspacePlaceholderPage : public QWidget, public shared::BaseState<WorkspacePlaceholderController> {
    Q_OBJECT
public:
    explicit WorkspacePlaceholderPage(QWidget* parent = nullptr);
    ~WorkspacePlaceholderPage() override;

    QString shownName() const;
    // The tasks section, once it has been shown.
    DesktopTasksPage* tasksPage() const { return m_tasksPage; }
    bool showsTasks() const;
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
    QWidget* makeStrip(QWidget* parent, QLabel** name, const QString& buttonKey, const char* buttonName,
                       std::function<void()> onButton);

    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_headerName = nullptr;
    QStackedWidget* m_sections = nullptr;
    QWidget* m_tasksSection = nullptr;
    QWidget* m_officeSection = nullptr;
    QLabel* m_officeName = nullptr;
    bool m_officeOpen = false;
    bool m_startedKnocks = false;
    DesktopTasksPage* m_tasksPage = nullptr;
    TaskRow m_openTask;
    bool m_madeTaskController = false;
};

}  // namespace presentation
