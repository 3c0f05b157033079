/*
 * Opens the program's pages, sheets and dialogs on the current navigator, choosing the form that
 * suits the layout. Functions that need a navigator return early when there is none, before they
 * create a page, so nothing is left without an owner. Some pages exist in a phone and a desktop
 * form: the phone page is pushed together with a callback, given to reopenOnDesktop, that shows
 * the same content the desktop way. Those callbacks either call the opening function again, which
 * then takes its desktop branch, or address the shown desktop shell. Plain pages go through push()
 * or replace(), desktop dialogs through openDesktopDialog().
 */
#include "presentation/account/main_app_router.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "live_kit/ai_agent/room_page.h"
#include "presentation/account/device_manager_page.h"
#include "presentation/account/forgot_password_page.h"
#include "presentation/account/onboarding_page.h"
#include "presentation/account/password_pages.h"
#include "presentation/calendar/mobile_calendar_page.h"
#include "presentation/calendar/new_meeting_sheet.h"
#include "presentation/home/super_home_page.h"
#include "presentation/notifications/notifications_page.h"
#include "presentation/settings/notification_settings_sheet.h"
#include "presentation/settings/super_settings_page.h"
#include "presentation/shell/agent_details_page.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/main_included_page.h"
#include "presentation/sign_in/desktop_qr_sign_in.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/create_list_sheet.h"
#include "presentation/tasks/task_create_sheet.h"
#include "presentation/tasks/task_detail_page.h"
#include "presentation/tasks/task_list_page.h"
#include "presentation/tasks/task_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/desktop_form.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/popups/app_popup.h"
#include "web_view/web_page_process.h"

namespace presentation {

using shared::AppRouter;
using shared::Navigator;

namespace {

// The desktop shell of the shown workspace, when it shows the desktop layout.
DesktopShell* shownDesktopShell() {
    // The shell is looked up at the moment of use, so the callbacks below need not hold a pointer
    // to it from the time their page was opened. Callers have to handle null.
    MainIncludedPage* main = MainIncludedPage::shown();
    return main ? main->desktopLayout() : nullptr;
}

// The rounded, clipped frame of a desktop dialog around its page.
class DialogFrame : public QWidget {
public:
    DialogFrame(QWidget* page, QColor background, qreal radius) : m_background(background), m_radius(radius) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the page to the layout makes it a child of the frame, so it is destroyed along
        // with the frame.
        layout->addWidget(page);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    // Painting a rounded background does not stop the page, a child widget, from drawing into the
    // corners; the mask cuts it to the same curve. It depends on the current size and is therefore
    // rebuilt on each resize.
    void resizeEvent(QResizeEvent*) override {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    QColor m_background;
    qreal m_radius;
};

QCoro::Task<> push(QWidget* page, const QString& name = {}) {
    co_await AppRouter::pushSlideRightAny(page, {.pageName = name});
}

// The predicate accepts no route, so the removal finds none to stop at and the new page is left
// without a page to go back to.
QCoro::Task<> replace(QWidget* page, const QString& name = {}) {
    co_await AppRouter::pushSlideRightAny(
        page, {.pageName = name, .predicate = [](const shared::Route&) { return false; }, .removeUntil = true});
}

}  // namespace

// Both colours are ARGB values with the alpha in the top byte, as QColor::fromRgba() expects. The
// minimum height must not exceed the maximum, because dialogSize() passes both to std::clamp. A
// value outside the enumeration gets a default style.
DesktopDialogStyle MainAppRouter::dialogStyle(DesktopDialog dialog) {
    switch (dialog) {
        case DesktopDialog::deviceManager: return {560, 360, 680, 0xFFEAEEF2, 16, 0x66000000};
        case DesktopDialog::settings: return {520, 400, 760, 0xFFF4F6F8, 16, 0x66000000};
    }
    return {};
}

QSize MainAppRouter::dialogSize(DesktopDialog dialog, int screenHeight) {
    const DesktopDialogStyle style = dialogStyle(dialog);
    // Leaves 80 of the screen height free, within the limits of the style. For deviceManager a
    // height of 600 gives 520, 900 gives 820 and is cut to 680, and 400 gives 320 and is raised to
    // 360, so on a very low screen the margin shrinks.
    return QSize(style.width, std::clamp(screenHeight - 80, style.minHeight, style.maxHeight));
}

// Takes over the page from the caller: it is either deleted here, when there is no navigator, or
// placed in the frame. The dialog goes on the root navigator, and its height is worked out once
// from that navigator's window.
QCoro::Task<> MainAppRouter::openDesktopDialog(DesktopDialog dialog, QWidget* page) {
    Navigator* navigator = AppRouter::navigator();
    if (!navigator) {
        delete page;
        co_return;
    }
    Navigator* root = Navigator::rootOf(navigator);
    const DesktopDialogStyle style = dialogStyle(dialog);
    shared::ModalRoute::Options options;
    options.kind = shared::ModalRoute::Kind::Dialog;
    options.barrierColor = QColor::fromRgba(style.barrier);
    options.fixedSize = dialogSize(dialog, root->window()->height());
    auto* frame = new DialogFrame(page, QColor::fromRgba(style.background), style.radius);
    co_await root->push(std::make_unique<shared::ModalRoute>(
        frame, options, shared::RouteSettings{shared::AppPopup::generatedRouteName(), {}}));
}

QCoro::Task<> MainAppRouter::openSignInPage(std::optional<QString> domainName, std::optional<QString> email,
                                            bool removeUntil) {
    if (!AppRouter::navigator()) co_return;
    // canGoBack is the opposite of removeUntil, because replacing the routes leaves no page for a
    // back button to return to.
    auto* page = new SignInPage({.domainName = domainName, .email = email, .canGoBack = !removeUntil});
    const QString name = QString::fromLatin1(kSignInPageName);
    if (removeUntil)
        co_await replace(page, name);
    else
        co_await push(page, name);
}

QCoro::Task<> MainAppRouter::openIncludedOnboardingPage() {
    if (!AppRouter::navigator()) co_return;
    co_await replace(new OnboardingPage);
}

QCoro::Task<> MainAppRouter::openForgotPasswordPage(std::optional<QString> email) {
    if (!AppRouter::navigator()) co_return;
    co_await push(new ForgotPasswordPage(email));
}

QCoro::Task<> MainAppRouter::openResetPasswordPage(QString token) {
    if (!AppRouter::navigator()) co_return;
    co_await push(new ResetPasswordPage(token));
}

QCoro::Task<> MainAppRouter::openCreateNewPasswordPage() {
    if (!AppRouter::navigator()) co_return;
    co_await push(new CreateNewPasswordPage);
}

QCoro::Task<> MainAppRouter::openSuperMainPage() {
    if (!AppRouter::navigator()) co_return;
    co_await replace(new MainIncludedPage, QString::fromLatin1(kMainPageName));
}

// Shows the devices as a dialog on the desktop and as a pushed page on the phone; the flag given
// to DeviceManagerPage tells it which. The reopening callback is a plain function and cannot
// await, so it starts this coroutine again detached, and the layout test then picks the dialog.
QCoro::Task<> MainAppRouter::openDeviceManagerPage() {
    Navigator* navigator = AppRouter::navigator();
    if (!navigator) co_return;
    if (shared::isDesktopLayout(navigator)) {
        co_await openDesktopDialog(DesktopDialog::deviceManager, new DeviceManagerPage(true));
    } else {
        auto* page = new DeviceManagerPage(false);
        shared::reopenOnDesktop(page, navigator, [] {
            common::detach(openDeviceManagerPage(), QStringLiteral("open the devices as a dialog"));
        });
        co_await push(page);
    }
}

// The page opens in its own window and process, so that the program never
// loads the web engine itself.
QCoro::Task<> MainAppRouter::openWebViewPage(QString address, QString title) {
    // open() takes the title first, the reverse of this function's own parameters; both are
    // strings, so a swap would still compile. The coroutine ends without awaiting anything.
    web_view::WebPageProcess::open(title, address);
    co_return;
}

// An empty task is refused along with a missing navigator. The callback keeps its own copy of the
// task, since it may run long after this call began.
QCoro::Task<> MainAppRouter::openTaskDetailPage(TaskRow task) {
    Navigator* navigator = AppRouter::navigator();
    if (!navigator || !task) co_return;
    auto* page = new TaskDetailPage(task);
    // The phone's task page; the desktop opens the task in the tasks pane.
    if (!shared::isDesktopLayout(navigator)) {
        shared::reopenOnDesktop(page, navigator, [task] {
            // With no desktop shell on show, the task is opened through this function again
            // instead of being dropped.
            if (DesktopShell* shell = shownDesktopShell())
                shell->openTaskElsewhere(task);
            else
                common::detach(openTaskDetailPage(task), QStringLiteral("open the task"));
        });
    }
    co_await push(page);
}

QCoro::Task<> MainAppRouter::openTaskListPage(qint64 projectId) {
    Navigator* navigator = AppRouter::navigator();
    if (!navigator) co_return;
    auto* page = new TaskListPage(projectId);
    // The phone's list page; the desktop shows the list in the tasks section.
    if (!shared::isDesktopLayout(navigator))
        shared::reopenOnDesktop(page, navigator, [projectId] {
            // openTaskList() takes a smart list or a project; here the project is given and the
            // smart list left empty, while openSmartListPage() does the reverse. Without a shell
            // on show the callback does nothing.
            if (DesktopShell* shell = shownDesktopShell()) shell->openTaskList(std::nullopt, projectId);
        });
    co_await push(page);
}

QCoro::Task<> MainAppRouter::openCreateListSheet(
    std::function<void(std::optional<tms_domain::ProjectEntity>)> onCreated) {
    if (!AppRouter::navigator()) co_return;
    co_await AppRouter::showSheetAny(new CreateListSheet(std::move(onCreated)), {.isScrollControlled = true});
}

QCoro::Task<> MainAppRouter::openSmartListPage(TaskSmartList list) {
    Navigator* navigator = AppRouter::navigator();
    if (!navigator) co_return;
    auto* page = new SmartListPage(list);
    if (!shared::isDesktopLayout(navigator))
        shared::reopenOnDesktop(page, navigator, [list] {
            if (DesktopShell* shell = shownDesktopShell()) shell->openTaskList(list, std::nullopt);
        });
    co_await push(page);
}

QCoro::Task<> MainAppRouter::openNewMeetingSheet(QString conversationId, QString title) {
    if (!AppRouter::navigator()) co_return;
    // The sheet expects the title before the conversation id, the other way round from this
    // function; both are strings, so the compiler would not notice a mix-up.
    co_await NewMeetingSheet::open(MobileCalendarPage::kept(), std::nullopt, std::move(title),
                                   std::move(conversationId));
}

// Follows the same pattern as openDeviceManagerPage(): a dialog on the desktop, otherwise a pushed
// page whose callback calls this function again.
QCoro::Task<> MainAppRouter::openSuperSettingsPage() {
    Navigator* navigator = AppRouter::navigator();
    if (!navigator) co_return;
    if (shared::isDesktopLayout(navigator)) {
        co_await openDesktopDialog(DesktopDialog::settings, new SuperSettingsPage(true));
    } else {
        auto* page = new SuperSettingsPage(false);
        shared::reopenOnDesktop(page, navigator, [] {
            common::detach(openSuperSettingsPage(), QStringLiteral("open the settings as a dialog"));
        });
        co_await push(page);
    }
}

QCoro::Task<> MainAppRouter::openNotificationsPage() {
    if (!AppRouter::navigator()) co_return;
    co_await push(new NotificationsPage);
}

QCoro::Task<> MainAppRouter::openAppsPage(std::function<void()> openAgents, std::function<void()> openChat) {
    if (!AppRouter::navigator()) co_return;
    auto* page = new SuperHomePage({.pushed = true});
    const QPointer<QWidget> guard(page);
    // Wraps an action so that the applications page is popped first and the action runs
    // afterwards. The guard turns null if the page has been destroyed meanwhile; the pop is then
    // skipped but the action still runs. An empty action merely closes the page.
    const auto closeThen = [guard](std::function<void()> action) {
        return [guard, action] {
            if (guard) AppRouter::pop(guard);
            if (action) action();
        };
    };
    // setActions() receives the chat action first and the agents action second, the reverse of
    // this function's parameters, although both have the same type.
    page->setActions(closeThen(std::move(openChat)), closeThen(std::move(openAgents)));
    // The phone's page of applications is the desktop's applications section.
    if (!shared::isDesktopLayout(AppRouter::navigator())) {
        shared::reopenOnDesktop(page, AppRouter::navigator(), [] {
            if (DesktopShell* shell = shownDesktopShell()) shell->select(DesktopSection::apps);
        });
    }
    co_await push(page);
}

QCoro::Task<> MainAppRouter::openNotificationSettingsSheet() {
    if (!AppRouter::navigator()) co_return;
    // Detached instead of awaited, so a caller awaiting this function is not held up by the sheet,
    // unlike with the other sheets here.
    common::detach(AppRouter::showSheetAny(new NotificationSettingsSheet, {.isScrollControlled = true}),
                   QStringLiteral("show the notification settings"));
}

QCoro::Task<> MainAppRouter::openOrganizationsSheet(QString email) {
    if (!AppRouter::navigator()) co_return;
    co_await AppRouter::showSheetAny(new OrganizationsSheet(std::move(email)), {.isScrollControlled = true});
}

QCoro::Task<> MainAppRouter::openAgentDetailsPage(QString agentId) {
    Navigator* navigator = AppRouter::navigator();
    if (!navigator) co_return;
    auto* page = new AgentDetailsPage({.agentId = agentId});
    // The agents are the chat workspace's: the desktop shows that section.
    if (!shared::isDesktopLayout(navigator))
        shared::reopenOnDesktop(page, navigator, [] {
            if (DesktopShell* shell = shownDesktopShell()) shell->select(DesktopSection::chat);
        });
    co_await push(page);
}

// An ordinary function, not a coroutine, so callers can use it without awaiting; the push is
// detached for that reason.
void MainAppRouter::openAgentCall(const squad_domain::AgentEntity& agent) {
    if (!AppRouter::navigator()) return;
    common::detach(AppRouter::pushSlideRightAny(new live_kit::RoomPage({agent.agentId, agent.title})),
                   QStringLiteral("open the agent room"));
}

QCoro::Task<> MainAppRouter::openAgentsPage() {
    if (Navigator* navigator = AppRouter::navigator())
        AppRouter::showSnackBar(navigator, QStringLiteral("coming_soon"));
    co_return;
}

QCoro::Task<> MainAppRouter::openNewAgentChat(QString) {
    if (Navigator* navigator = AppRouter::navigator())
        AppRouter::showSnackBar(navigator, QStringLiteral("coming_soon"));
    co_return;
}

// An empty name adds nothing: "anna" and "berg" give "AB", "anna" and an empty last name give "A",
// and two empty names give an empty string.
QString MainAppRouter::userInitials(const QString& firstName, const QString& lastName) {
    return (firstName.left(1) + lastName.left(1)).toUpper();
}

QCoro::Task<> MainAppRouter::openCreateTaskSheet(std::function<void(const TaskRow&)> onAdd, QString taskKey) {
    if (!AppRouter::navigator()) co_return;
    QString initials;
    // The sheet can open before a user is known: if the controller is not registered or holds no
    // user, the initials stay empty. Testing the registration first avoids looking up a controller
    // that is not there.
    if (shared::Controllers::isRegistered<CurrentUserController>()) {
        if (const auto& user = shared::Controllers::find<CurrentUserController>().currentUser.value())
            initials = userInitials(user->firstName, user->lastName);
    }
    co_await AppRouter::showSheetAny(new TaskCreateSheet(std::move(taskKey), initials, std::move(onAdd)),
                                     {.isScrollControlled = true});
}

}  // namespace presentation
