#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QSize>
#include <QString>

#include "presentation/tasks/task_view_item.h"
#include "squad_domain/entities/agent_entity.h"
#include "tms_domain/entities/project_entity.h"

class QWidget;

namespace presentation {

// The desktop dialogs some pages open as (on the desktop layout).
enum class DesktopDialog { deviceManager, settings };

struct DesktopDialogStyle {
    int width = 0;
    int minHeight = 0;
    int maxHeight = 0;
    QRgb background = 0;
    qreal radius = 16;
    QRgb barrier = 0x66000000;
};

// The static operations that open the pages and sheets of the sign-in and
// account screens. Each does nothing when the application has no navigator.
class MainAppRouter {
public:
    static constexpr const char* kSignInPageName = "sign_in";
    static constexpr const char* kMainPageName = "MainIncludedPage";

    static DesktopDialogStyle dialogStyle(DesktopDialog dialog);
    // The dialog's size in a window `screenHeight` high: its width, and the
    // height less 80 clamped to the dialog's range.
    static QSize dialogSize(DesktopDialog dialog, int screenHeight);
    // Shows `page` as a modal desktop dialog over the whole window: rounded,
    // clipped, on its background; completes when it closes.
    static QCoro::Task<> openDesktopDialog(DesktopDialog dialog, QWidget* page);

    // Pushes the sign-in page (named "sign_in"), or makes it the only page when `removeUntil`.
    static QCoro::Task<> openSignInPage(std::optional<QString> domainName = std::nullopt,
                                        std::optional<QString> email = std::nullopt, bool removeUntil = false);
    // Replaces every route with the onboarding page.
    static QCoro::Task<> openIncludedOnboardingPage();
    static QCoro::Task<> openForgotPasswordPage(std::optional<QString> email);
    static QCoro::Task<> openResetPasswordPage(QString token);
    static QCoro::Task<> openCreateNewPasswordPage();
    // Replaces every route with the workspace's main page.
    static QCoro::Task<> openSuperMainPage();
    // Desktop layout: a dialog; phone layout: a pushed page.
    static QCoro::Task<> openDeviceManagerPage();
    // The in-app web page, in a window and process of its own (web_view::WebPageProcess).
    static QCoro::Task<> openWebViewPage(QString address, QString title);

    // Pushes the task's page as a full page (a back button, no close action).
    static QCoro::Task<> openTaskDetailPage(TaskRow task);
    // Pushes the page of one project list's tasks.
    static QCoro::Task<> openTaskListPage(qint64 projectId);
    // The new-list sheet; `onCreated` gets the created list, or none when the
    // service kept it without returning it. Completes when the sheet closes.
    static QCoro::Task<> openCreateListSheet(std::function<void(std::optional<tms_domain::ProjectEntity>)> onCreated);
    // The new-task sheet with the signed-in user's initials; `onAdd` gets the
    // new row, which gets `taskKey`. Completes when the sheet closes.
    static QCoro::Task<> openCreateTaskSheet(std::function<void(const TaskRow&)> onAdd, QString taskKey);
    // Pushes the page of one smart list of the shared task controller.
    static QCoro::Task<> openSmartListPage(TaskSmartList list);
    // The new-meeting sheet of a chat conversation, over the phone calendar's
    // controller: the meeting gets the conversation's title and belongs to it.
    static QCoro::Task<> openNewMeetingSheet(QString conversationId, QString title);
    // Desktop layout: the settings dialog; phone layout: the settings page.
    static QCoro::Task<> openSuperSettingsPage();
    // Pushes the notifications page; completes when it is popped.
    static QCoro::Task<> openNotificationsPage();
    // Pushes the applications page (phone form); its chat and agents
    // actions close it first and then run the given ones.
    static QCoro::Task<> openAppsPage(std::function<void()> openAgents, std::function<void()> openChat);
    // The notification switches; returns at once.
    static QCoro::Task<> openNotificationSettingsSheet();
    // The organisations of `email`; completes when the sheet closes.
    static QCoro::Task<> openOrganizationsSheet(QString email);
    // Pushes the details page of one AI agent; completes when it is popped.
    static QCoro::Task<> openAgentDetailsPage(QString agentId);
    // The voice room of an agent. No calls layer yet: the calls error, nothing opens.
    static void openAgentCall(const squad_domain::AgentEntity& agent);
    // The agents' chats and a new chat with an agent: not built yet ("coming_soon").
    static QCoro::Task<> openAgentsPage();
    static QCoro::Task<> openNewAgentChat(QString agentId);
    // The first letters of the first and the last name, upper-cased.
    static QString userInitials(const QString& firstName, const QString& lastName);
};

}  // namespace presentation
