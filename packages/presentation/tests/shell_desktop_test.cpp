// The desktop shell with real mouse events over the task and chat data of a
// fake server: the rail's sections follow the applications, the chat
// badge, the new agent chats, the agent hooks given back when it goes, a
// clicked chat toast on a private bus and the taskbar count docks read.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>

#include "calendar_fixture.h"
#include "common/detach.h"
#include "common/service_locator.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/list/chat_toasts.h"
#include "conversation_screens/routing/chat_pages.h"
#include "presentation/account/main_app_router.h"
#include "presentation/activity/activity_page.h"
#include "presentation/home/app_launcher.h"
#include "presentation/home/super_home_page.h"
#include "presentation/notifications/notifications_page.h"
#include "presentation/shell/agent_directory.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/dock_badge.h"
#include "presentation/shell/main_included_page.h"
#include "presentation/tasks/desktop_tasks_page.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_list_controller.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_router.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "testing/fake_notification_service.h"
#include "testing/layout_checks.h"
#include "testing/session_bus.h"

namespace presentation_tests {
namespace {

using calendar_test::Json;
using common::ApplicationType;
using conversation::ConversationAgentHooks;
using presentation::DesktopSection;
using presentation::DesktopShell;
using presentation::WorkspaceSlots;
using tasks_test::saveScreenshot;
using tasks_test::waitFor;

// The main window as the program's window system shows and hides it.
class MainWindowHandle : public shared::WindowHandle {
public:
    // Borrows the window without owning it, so the window has to outlive the handle. The toast
    // test resets the window system at its end, while its window still exists.
    explicit MainWindowHandle(QWidget* window) : m_window(window) {}
    qint64 id() const override { return 0; }
    void focus() override { m_window->activateWindow(); }
    void show() override { m_window->show(); }
    void hide() override { m_window->hide(); }
    bool isVisible() const override { return m_window->isVisible(); }
    // Closing is left without effect here and in closeWindow, which finishes at once: the fixture
    // alone decides when the test's window goes.
    void setPreventClose(bool) override {}
    QCoro::Task<> closeWindow() override { co_return; }

private:
    QWidget* m_window;
};

class OneWindowSystem : public shared::MultiWindowSystem {
public:
    explicit OneWindowSystem(QWidget* window) : m_main(window) {}
    // No second window is opened: the builder isn't called, and the returned -1 is an id for which
    // fromId finds nothing.
    QCoro::Task<qint64> addWindow(std::function<QWidget*()>, shared::WindowOptions) override { co_return -1; }
    QList<qint64> allWindowViewIds() const override { return {0}; }
    // Only 0 is known, the same id that the handle, the id list and viewIdOf give. A lookup by
    // widget answers with the main window whatever the widget is.
    shared::WindowHandle* fromId(qint64 id) override { return id == 0 ? &m_main : nullptr; }
    shared::WindowHandle* of(const QWidget*) override { return &m_main; }
    shared::WindowHandle* main() override { return &m_main; }
    qint64 viewIdOf(const QWidget*) const override { return 0; }
    // Listeners are dropped, so code that registers one hears of no window events in these tests.
    void addListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}
    void removeListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}

private:
    MainWindowHandle m_main;
};

// What a dock hears of the launcher entry.
class LauncherEntryListener : public QObject {
    Q_OBJECT
public:
    QList<QPair<QString, QVariantMap>> updates;
public slots:
    // The bus connection finds this slot by its text signature, so the parameter types must stay
    // in step with the SLOT text in the last test. Updates are appended, which makes the last
    // entry the newest state.
    void onUpdate(const QString& uri, const QVariantMap& properties) { updates.append({uri, properties}); }
};

class RecordingLauncher : public shared::UrlLauncher {
public:
    QList<QUrl> opened;
    bool browserFound = true;  // false: the desktop has no browser to hand the address to
    QCoro::Task<bool> canLaunch(const QUrl&) override { co_return true; }
    // The address is noted before the answer is given, so a launch that fails is counted too. The
    // help button test relies on this when it waits for a second entry with no browser.
    QCoro::Task<bool> launch(const QUrl& url, shared::LaunchMode) override {
        opened << url;
        co_return browserFound;
    }
};

// A pane that counts how often a layout asks it for its sizes.
class SizeCountingPane : public QWidget {
public:
    using QWidget::QWidget;
    // Mutable because Qt's size hints are const. Both hints add to the same count, so 0 means that
    // neither was asked for.
    mutable int asked = 0;
    QSize sizeHint() const override {
        ++asked;
        return {300, 200};
    }
    QSize minimumSizeHint() const override {
        ++asked;
        return {100, 100};
    }
};

class DesktopShellTest : public calendar_test::CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        // The locator was made fresh: these slots are the ones the pages read.
        workspace = presentation::workspaceSlots();
        // The office is the pane a new shell shows first, so nearly every test builds it. A plain
        // label keeps the real office out of them.
        workspace->officePane = [](QWidget* parent) {
            auto* office = new QLabel(QStringLiteral("the office"), parent);
            office->setObjectName(QStringLiteral("officeStandIn"));
            return office;
        };
        // Set for every test, because the tasks page is built along with the other hidden panes
        // wherever the task application is present, even if the test never opens it.
        server.on("GET", QStringLiteral("/tms/"), testing_support::FakeReply::json(200, Json::object()));
    }
    // The shell goes before the base class takes down what it was built on. If a test has deleted
    // it already, the guarded pointer is null and the delete does nothing.
    void TearDown() override {
        delete m_shell;
        CalendarTest::TearDown();
    }

    // Ids count up from 1 in the order given, and the entries otherwise differ only in type. An
    // empty list takes every application away. The flush lets an open shell follow the change
    // before the test looks at it.
    void setApps(std::initializer_list<ApplicationType> types) {
        QList<super_domain::ApplicationEntity> list;
        qint64 id = 1;
        for (ApplicationType t : types)
            list << super_domain::ApplicationEntity{id++, QStringLiteral("app"), QStringLiteral("app-chat"), t};
        users->applications.assignAll(list);
        testing_support::flushEvents();
    }

    std::shared_ptr<WorkspaceSlots> workspace;

    // Whether there is a chat is passed apart from the applications, so callers keep the two in
    // step. The wait for slot 7 makes sure that the hidden panes exist when this returns. It uses
    // EXPECT because a fatal assertion can't be used in a function that returns a value.
    DesktopShell* openShell(bool chat, int width = 1200) {
        openWindow(width, 800);
        m_shell = new DesktopShell(chat, workspace, m_window.get());
        m_shell->setGeometry(0, 0, width, 800);
        m_shell->show();
        EXPECT_TRUE(waitFor([&] { return m_shell->paneAt(7) != nullptr; })) << "the hidden panes follow";
        return m_shell;
    }

    // The page after sign-in in a window 600 wide, once its bottom bar shows.
    presentation::MainIncludedPage* openPhoneLayout() {
        // A null result means the bar didn't show in time; callers assert on it before using the
        // page. The page is a child of the window and is not known to the navigator, unlike in the
        // routed variant below.
        openWindow(600, 800);
        auto* page = new presentation::MainIncludedPage(presentation::ChatServiceHooks{}, {}, m_window.get());
        page->setGeometry(0, 0, 600, 800);
        page->show();
        if (!waitFor([&] { return page->bottomBar() && page->bottomBar()->isVisible(); })) return nullptr;
        return page;
    }

    // The page after sign-in as the navigator's first route, in a window 600
    // wide, once its bottom bar shows: the pages it opens are pushed over it.
    presentation::MainIncludedPage* openRoutedPhoneLayout() {
        // The page gets no parent because it goes into a route of the navigator. The tests that
        // use it end by popping that route. The push is detached instead of awaited, and the bar's
        // appearance tells when the page is ready.
        openWindow(600, 800);
        auto* page = new presentation::MainIncludedPage(presentation::ChatServiceHooks{}, {});
        common::detach(m_navigator->pushInitial(shared::AppRouter::pageRoute(page, {QStringLiteral("main"), {}})),
                       QStringLiteral("the workspace"));
        if (!waitFor([&] { return page->bottomBar() && page->bottomBar()->isVisible(); })) return nullptr;
        return page;
    }
    // The navigator is given its size by hand along with the window, so both must be set for a
    // page to see the new width.
    void resizeNavigatorTo(int width) {
        m_window->resize(width, 800);
        m_navigator->setGeometry(0, 0, width, 800);
        testing_support::flushEvents();
    }

    // The tile must be visible for a real click, so this works only with the window shown. A
    // failed assertion leaves just this helper, and the test goes on with the section it had.
    void clickTile(DesktopSection section) {
        auto* tile = m_shell->rail()->tile(section);
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        testing_support::flushEvents();
    }

    // Returns label keys in rail order, so a comparison covers the order of the tiles as well as
    // which ones show.
    QStringList shownTiles() const {
        QStringList out;
        for (auto* tile : m_shell->rail()->shownTiles()) out << presentation::RailTile::labelKey(tile->section());
        return out;
    }

    // Guards but doesn't own. It turns null when the shell is deleted by a test, by its window or
    // by its page. Some tests point it at a shell that belongs to a page, so that clickTile works
    // there too.
    QPointer<DesktopShell> m_shell;
};

TEST_F(DesktopShellTest, TheHiddenPanesAreBuiltAfterTheFirstFrame) {
    setApps({ApplicationType::chat, ApplicationType::tms});
    openWindow(1200, 800);
    // A hidden window paints no frame, which holds the shell in the state before its first one.
    // Flushing events alone must not build the other panes.
    m_window->hide();
    m_shell = new DesktopShell(true, workspace, m_window.get());
    m_shell->setGeometry(0, 0, 1200, 800);
    testing_support::flushEvents();
    EXPECT_NE(m_shell->paneAt(0), nullptr) << "the shown pane is there for the first frame";
    for (int slot = 1; slot < DesktopShell::kSlots; ++slot)
        EXPECT_EQ(m_shell->paneAt(slot), nullptr) << "slot " << slot << " waits for the first frame";
    m_window->show();
    EXPECT_TRUE(waitFor([&] { return m_shell->paneAt(7) != nullptr; }));
    EXPECT_NE(m_shell->paneAt(1), nullptr);
    EXPECT_NE(m_shell->paneAt(3), nullptr);

    // Built hidden panes stay out of the window's widget tree, unpolished,
    // until they are first chosen; then they stay in it.
    QWidget* tasks = m_shell->paneAt(3);
    for (int slot = 1; slot < DesktopShell::kSlots; ++slot)
        EXPECT_FALSE(m_shell->stack()->isInTree(slot)) << "slot " << slot;
    // A widget outside the window's tree reports another top-level window, so this confirms the
    // stack's own answer by way of Qt.
    EXPECT_NE(tasks->window(), m_window.get());
    // Any polishing still in the queue gets its chance here, so the attribute checked next stays
    // unset because the pane was left alone and not because the check came early.
    testing_support::flushEvents();
    EXPECT_FALSE(tasks->testAttribute(Qt::WA_WState_Polished));
    clickTile(DesktopSection::tasks);
    EXPECT_TRUE(m_shell->stack()->isInTree(3));
    EXPECT_EQ(tasks->window(), m_window.get());
    EXPECT_TRUE(tasks->isVisible());
    EXPECT_TRUE(tasks->testAttribute(Qt::WA_WState_Polished));
    clickTile(DesktopSection::office);
    EXPECT_TRUE(m_shell->stack()->isInTree(3));
    EXPECT_FALSE(tasks->isVisible());
}

TEST_F(DesktopShellTest, APaneChosenAndLeftBeforeTheWindowShowsLeavesTheTreeAgain) {
    setApps({ApplicationType::chat, ApplicationType::tms});
    openWindow(1200, 800);
    m_window->hide();
    m_shell = new DesktopShell(true, workspace, m_window.get());
    m_shell->setGeometry(0, 0, 1200, 800);
    // Chosen through the method and not by a click, since no tile is visible while the window is
    // hidden.
    m_shell->select(DesktopSection::tasks);
    EXPECT_TRUE(m_shell->stack()->isInTree(3));
    m_shell->select(DesktopSection::office);
    // Before the window shows, a pane that is left goes out of the tree again. Once the window has
    // shown, as in the test above, a pane that was chosen stays in.
    EXPECT_FALSE(m_shell->stack()->isInTree(3));
    m_window->show();
    EXPECT_TRUE(waitFor([&] { return m_shell->paneAt(7) != nullptr; }));
    EXPECT_TRUE(m_shell->stack()->isInTree(0));
    // Building the hidden panes after the first frame must not bring the tasks pane back into the
    // tree, although it was shown for a moment before.
    EXPECT_FALSE(m_shell->stack()->isInTree(3));
    clickTile(DesktopSection::tasks);
    EXPECT_TRUE(m_shell->paneAt(3)->isVisible());
    // The full height shows that the pane gets a proper layout when it enters the tree for the
    // second time.
    EXPECT_EQ(m_shell->paneAt(3)->height(), m_shell->height());
}

TEST_F(DesktopShellTest, AHiddenPaneTakesNoPartInTheLayout) {
    QPointer<SizeCountingPane> list;
    // The builder must be in place before the shell opens, because the hidden panes are built
    // then. The pane is kept in a guarded pointer so that the test can read its counter.
    workspace->conversationList = [&](QWidget* parent, std::function<void(const QString&)>) {
        list = new SizeCountingPane(parent);
        return list.data();
    };
    setApps({ApplicationType::chat});
    openShell(true);
    ASSERT_TRUE(list) << "the chat pane is built after the first frame";
    // None of these widths is the opening 1200, so each round makes the shell lay itself out
    // again. A pane that took part would be asked for its sizes each time.
    for (int width : {1100, 1300, 1000}) {
        m_window->resize(width, 700);
        m_shell->setGeometry(0, 0, width, 700);
        testing_support::flushEvents();
    }
    EXPECT_EQ(list->asked, 0) << "the office shows; the chat pane is not asked for its sizes";

    clickTile(DesktopSection::chat);
    // This proves that the counter works at all, so the 0 above can't be due to a pane that nobody
    // could ask.
    EXPECT_GT(list->asked, 0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->height(), m_shell->height());
}

TEST_F(DesktopShellTest, TheMailTileShowsTheMailPaneBuiltWithTheHiddenPanes) {
    int built = 0;
    // Giving a mail pane turns the mail tile into a real section. The next test gives none, and
    // there the same tile answers with a message and the section stays.
    workspace->mailPane = [&](QWidget* parent) {
        ++built;
        auto* pane = new QLabel(QStringLiteral("mail"), parent);
        pane->setObjectName(QStringLiteral("mailStandIn"));
        return pane;
    };
    setApps({ApplicationType::chat});
    openShell(true);
    EXPECT_EQ(built, 1);  // after the first frame, with the other hidden panes
    EXPECT_EQ(m_shell->paneAt(5)->objectName(), "mailStandIn");
    clickTile(DesktopSection::mail);
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::mail);
    EXPECT_EQ(m_shell->stack()->currentIndex(), 5);
    EXPECT_TRUE(m_shell->paneAt(5)->isVisible());
    // No message may appear along with the pane: the "Coming soon" answer belongs to a shell
    // without a mail pane.
    EXPECT_EQ(snackBarText(), "");
    clickTile(DesktopSection::office);
    clickTile(DesktopSection::mail);
    EXPECT_EQ(built, 1);  // the same pane, kept
    // The shell goes while the counter that the builder refers to is still alive.
    delete m_shell;
}

TEST_F(DesktopShellTest, TheRailAndThePanesFollowTheApplications) {
    struct Case {
        const char* name;
        std::initializer_list<ApplicationType> types;
        bool chat;
        QStringList tiles;
    };
    // Five tiles are there in every case; chat, tasks and CRM come and go with their applications.
    // Each takes its own place in the order, so CRM lands between activity and apps and not at the
    // end.
    const QList<Case> cases = {
        {"none of chat, tasks and CRM", {}, false, {"office", "calendar", "mail", "activity", "apps"}},
        {"chat and tasks",
         {ApplicationType::chat, ApplicationType::tms},
         true,
         {"office", "chat", "tasks", "calendar", "mail", "activity", "apps"}},
        {"every one",
         {ApplicationType::chat, ApplicationType::tms, ApplicationType::crm},
         true,
         {"office", "chat", "tasks", "calendar", "mail", "activity", "crm", "apps"}},
    };
    for (const Case& c : cases) {
        setApps(c.types);
        openShell(c.chat);
        EXPECT_EQ(shownTiles(), c.tiles) << c.name;
        EXPECT_EQ(m_shell->paneAt(1) != nullptr, c.chat) << c.name << ": the chat pane";
        EXPECT_EQ(m_shell->paneAt(3) != nullptr, c.tiles.contains("tasks")) << c.name << ": the tasks page";
        // Holds in the third case too, where CRM is among the applications: it is left out of the
        // panes built after the first frame.
        EXPECT_EQ(m_shell->paneAt(6), nullptr) << c.name << ": the CRM pane waits for its first visit";
        EXPECT_EQ(m_shell->stack()->currentIndex(), 0) << c.name;
        // Each round opens a new shell into the same pointer, so the old one has to go first.
        delete m_shell;
    }

    // CRM chosen, then lost: the office shows and the rail marks it; back, a new CRM pane.
    setApps({ApplicationType::chat, ApplicationType::tms, ApplicationType::crm});
    openShell(true);
    clickTile(DesktopSection::crm);
    EXPECT_EQ(m_shell->stack()->currentIndex(), 6);
    QPointer<QWidget> firstHome = m_shell->paneAt(6);
    ASSERT_TRUE(firstHome);
    setApps({ApplicationType::chat, ApplicationType::tms});
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::office);
    // The chosen section is remembered while the office stands in for it. That is why CRM comes
    // back below without another click, once its application returns.
    EXPECT_EQ(m_shell->storedSection(), DesktopSection::crm);
    EXPECT_TRUE(m_shell->rail()->tile(DesktopSection::office)->isSelected());
    EXPECT_EQ(m_shell->stack()->currentIndex(), 0);
    EXPECT_FALSE(firstHome) << "the CRM pane is dropped";
    setApps({ApplicationType::chat, ApplicationType::tms, ApplicationType::crm});
    EXPECT_EQ(m_shell->stack()->currentIndex(), 6);
    // The old pane was destroyed with the application, so the one found here had to be built anew.
    EXPECT_NE(m_shell->paneAt(6), nullptr);

    // The tasks page, and mail that answers "coming soon" and keeps the section.
    clickTile(DesktopSection::tasks);
    EXPECT_EQ(m_shell->stack()->currentIndex(), 3);
    EXPECT_NE(qobject_cast<presentation::DesktopTasksPage*>(m_shell->paneAt(3)), nullptr);
    conversation_domain::UnreadSummaryEntity unread;
    // Gives the rail a badge for the two pictures: 7 chats and 2 meetings add up to 9.
    unread.total = {7, 12, 0};
    unread.meetings = {2, 3, 0};
    conversation::ConversationsController::unreadSummary().set(unread);
    testing_support::flushEvents();
    saveScreenshot(m_window.get(), QStringLiteral("desktop_shell_tasks"));
    clickTile(DesktopSection::chat);
    saveScreenshot(m_window.get(), QStringLiteral("desktop_shell_chat"));
    clickTile(DesktopSection::tasks);
    clickTile(DesktopSection::mail);
    // This shell has no mail pane, so the click on mail leaves the tasks section as it was.
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::tasks);
    EXPECT_EQ(snackBarText(), "Coming soon");

    // The help button opens the product's web site.
    auto launcher = std::make_shared<RecordingLauncher>();
    // The launcher is shared by the whole program. The recording one keeps the test from opening a
    // real browser, and the last statement of the test puts a desktop launcher back for the tests
    // that follow.
    shared::UrlLauncherUtils::setLauncher(launcher);
    QTest::mouseClick(m_shell->rail()->helpButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(launcher->opened.first().host(), "quorvel.com");
    // Without a browser the click says so instead of doing nothing.
    launcher->browserFound = false;
    QTest::mouseClick(m_shell->rail()->helpButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return launcher->opened.size() == 2; }));
    // Waits for the exact text, because an earlier message such as "Coming soon" may still be on
    // show and would satisfy a looser check.
    ASSERT_TRUE(waitFor([&] { return snackBarText() == shared::tr("help_no_browser", {"https://quorvel.com/"}); }))
        << snackBarText().toStdString();
    shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
}

// What the phone layout reaches from its tabs and home page is a click away
// on the rail too: the activity feed, the applications pane (whose tasks
// tile opens the tasks section) and, from the bell, the notifications.
TEST_F(DesktopShellTest, TheRailReachesTheActivityTheApplicationsAndTheNotifications) {
    // The notifications page opened at the end gets an empty list and no next page, so it has
    // nothing more to fetch.
    server.on("GET", QStringLiteral("/notification/"),
              testing_support::FakeReply::json(200, Json{{"results", Json::array()}, {"next", nullptr}}));
    // setApps would give both applications the same title, "app". Here they carry names of their
    // own, since the card and the item below are looked up by "Tasks".
    users->applications.assignAll(
        {super_domain::ApplicationEntity{1, QStringLiteral("Chat"), QStringLiteral("app-chat"), ApplicationType::chat},
         super_domain::ApplicationEntity{2, QStringLiteral("Tasks"), QStringLiteral("app-tms"), ApplicationType::tms}});
    testing_support::flushEvents();
    openShell(true);
    clickTile(DesktopSection::activity);
    EXPECT_EQ(m_shell->stack()->currentIndex(), 2);
    EXPECT_NE(qobject_cast<presentation::ActivityPage*>(m_shell->paneAt(2)), nullptr);
    EXPECT_TRUE(m_shell->rail()->tile(DesktopSection::activity)->isSelected());
    testing_support::settleAnimations();
    saveScreenshot(m_window.get(), QStringLiteral("desktop_shell_activity"));

    clickTile(DesktopSection::apps);
    EXPECT_EQ(m_shell->stack()->currentIndex(), 7);
    auto* apps = qobject_cast<presentation::SuperHomePage*>(m_shell->paneAt(7));
    ASSERT_NE(apps, nullptr);
    // The tasks application is set up: its card is among the pinned ones and opens the tasks.
    QPointer<QWidget> tasksCard;
    // The card is searched for again on each poll and held by a guarded pointer, so one that is
    // replaced while the page fills leaves no dangling pointer behind.
    ASSERT_TRUE(waitFor([&] {
        tasksCard = apps->findChild<QWidget*>(QStringLiteral("appCard_Tasks"));
        return tasksCard && tasksCard->isVisible();
    }));
    for (const auto& item : apps->visibleApps())
        if (item.title == QLatin1String("Tasks")) EXPECT_EQ(item.section, presentation::AppSection::pinned);
    testing_support::settleAnimations();
    saveScreenshot(m_window.get(), QStringLiteral("desktop_shell_apps"));
    QTest::mouseClick(tasksCard, Qt::LeftButton, {}, tasksCard->rect().center());
    // The click goes to a card inside the applications pane, not to the rail, so a change of
    // section proves that the pane can steer the shell.
    ASSERT_TRUE(waitFor([&] { return m_shell->effectiveSection() == DesktopSection::tasks; }));
    EXPECT_EQ(m_shell->stack()->currentIndex(), 3);

    QTest::mouseClick(m_shell->rail()->notificationsButton(), Qt::LeftButton);
    // The notifications have no slot in the stack, so the page is looked for among the shown ones
    // and not through paneAt.
    EXPECT_TRUE(waitFor([&] { return tasks_test::shown<presentation::NotificationsPage>() != nullptr; }));
}

TEST_F(DesktopShellTest, TheChatTileCountsUnreadChatsAndTheTaskbarTheUnreadMessages) {
    setApps({ApplicationType::chat});
    openShell(true);
    auto* chat = m_shell->rail()->tile(DesktopSection::chat);
    // Held apart from the shell, so that it can still be asked for its last count after the shell
    // is deleted.
    const auto dock = m_shell->dockBadge();
    EXPECT_EQ(chat->badgeText(), "");
    struct Case {
        qint64 conversations, meetings, messages;
        QString badge;
    };
    // The tile adds chats and meetings and caps the sum: 120 + 30 = 150 shows "99+", 3 + 1 = 4
    // shows "4", and 0 shows no text. The taskbar gets the total's messages uncapped, 900, 12 and
    // 0, without adding the 2 messages given for the meetings.
    for (const Case& c : QList<Case>{{120, 30, 900, "99+"}, {3, 1, 12, "4"}, {0, 0, 0, ""}}) {
        conversation_domain::UnreadSummaryEntity summary;
        summary.total = {c.conversations, c.messages, 0};
        summary.meetings = {c.meetings, 2, 0};
        conversation::ConversationsController::unreadSummary().set(summary);
        // Read straight after the summary is set, with no events flushed, so the badge and the
        // taskbar count have to follow at once.
        EXPECT_EQ(chat->badgeText(), c.badge);
        EXPECT_EQ(dock->last(), c.messages);
    }
    // Without the chat application the taskbar shows nothing.
    conversation_domain::UnreadSummaryEntity summary;
    summary.total = {5, 7, 0};
    conversation::ConversationsController::unreadSummary().set(summary);
    EXPECT_EQ(dock->last(), 7);
    // The summary still says 7 unread messages; switching the chat off alone must bring the count
    // to 0.
    m_shell->setChatEnabled(false);
    EXPECT_EQ(dock->last(), 0);
    delete m_shell;
    EXPECT_EQ(dock->last(), 0);
}

TEST_F(DesktopShellTest, AgentChatsOpenFreshInTheChatPaneAndTheHooksGoBackWithTheShell) {
    setApps({ApplicationType::chat, ApplicationType::squad});
    openShell(true);
    // These are fatal checks because the slots are called below, and calling an empty function
    // would throw.
    ASSERT_TRUE(ConversationAgentHooks::of()->startChat);
    ASSERT_TRUE(ConversationAgentHooks::of()->agentPanel);
    ASSERT_TRUE(ConversationAgentHooks::of()->listAgents);

    ConversationAgentHooks::of()->startChat(QStringLiteral("agent-1"));
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::chat);
    // The number counts the starts and not the agents: two starts with the same agent give 1 and
    // 2, and the start with another agent further down gives 3, even after a conversation was
    // opened in between.
    EXPECT_EQ(m_shell->chatScreenKey(), "new_agent_chat_1");
    QPointer<QWidget> first = m_shell->chatScreen();
    ConversationAgentHooks::of()->startChat(QStringLiteral("agent-1"));
    EXPECT_EQ(m_shell->chatScreenKey(), "new_agent_chat_2");
    // No events run after the second start, so the old screen must be destroyed by the time the
    // call returns.
    EXPECT_FALSE(first) << "each start gives a fresh screen";
    // A new agent chat and a picked conversation exclude each other: the start leaves no
    // conversation selected, and opening one below clears the agent chat.
    EXPECT_FALSE(m_shell->selectedConversation());

    // A picked conversation takes the agent chat's place.
    m_shell->openChat(QStringLiteral("c-42"));
    EXPECT_EQ(m_shell->chatScreenKey(), "c-42");
    EXPECT_FALSE(m_shell->newAgentChat());

    // A second connect without an action keeps the shell's.
    presentation::connectAgentDirectory();
    ConversationAgentHooks::of()->startChat(QStringLiteral("agent-2"));
    EXPECT_EQ(m_shell->chatScreenKey(), "new_agent_chat_3");

    // The shell goes: its start action and its panel builder go with it.
    delete m_shell;
    // The two slots end differently. The start slot stays callable and goes back to its default
    // action, while the panel slot becomes empty.
    ASSERT_TRUE(ConversationAgentHooks::of()->startChat);
    ConversationAgentHooks::of()->startChat(QStringLiteral("agent-2"));
    EXPECT_EQ(snackBarText(), "Coming soon") << "the default start of a new agent chat";
    EXPECT_FALSE(ConversationAgentHooks::of()->agentPanel);
}

// Signs out on the service by noting it in a journal.
class JournalLogout : public super_domain::LogoutCurrentUserUseCase {
public:
    // The base class gets null for both of its parts, which works because call is overridden and
    // doesn't touch them. The journal is kept by reference and must outlive this object.
    explicit JournalLogout(QStringList& journal) : LogoutCurrentUserUseCase(nullptr, nullptr), m_journal(journal) {}
    QCoro::Task<common::Result<common::Unit>> call() override {
        m_journal << QStringLiteral("signed out");
        co_return common::Result<common::Unit>(common::Unit{});
    }

private:
    QStringList& m_journal;
};

TEST_F(DesktopShellTest, SignOutSendsTheLastAwayThroughTheWorkspacesHeartbeat) {
    QStringList sent;
    // The base type is named explicitly, so that a lookup of the logout use case finds this one;
    // otherwise it would be registered under its own type. It is in place before the page is made
    // and before the sign-out.
    common::ServiceLocator::instance().registerSingleton<super_domain::LogoutCurrentUserUseCase>(
        std::make_shared<JournalLogout>(sent));
    presentation::ChatServiceHooks hooks;
    // The hook writes to the same list as the sign-out, so the order of the entries is the order
    // of the calls: the away has to go out while the user is still signed in.
    hooks.sendAwayAndStop = [&sent]() -> QCoro::Task<> {
        sent << QStringLiteral("away");
        co_return;
    };
    openWindow(1200, 800);
    auto* page = new presentation::MainIncludedPage(std::move(hooks), {}, m_window.get());
    page->show();
    testing_support::await(users->logout({}));
    // The result of the wait isn't checked, because the comparison below fails anyway and prints
    // which notes did arrive.
    waitFor([&sent] { return sent.size() > 1; });
    EXPECT_EQ(sent, QStringList({QStringLiteral("away"), QStringLiteral("signed out")}));
}

TEST_F(DesktopShellTest, LosingTheChatApplicationLeavesTheChatSectionForGood) {
    setApps({ApplicationType::chat});
    openShell(true);
    m_shell->openChat(QStringLiteral("c-1"));
    EXPECT_EQ(m_shell->stack()->currentIndex(), 1);
    setApps({});
    // The shell learns of the chat from its own flag as well as from the applications, so the test
    // changes both, here and when the chat returns.
    m_shell->setChatEnabled(false);
    EXPECT_EQ(m_shell->stack()->currentIndex(), 0);
    EXPECT_FALSE(m_shell->selectedConversation());
    EXPECT_EQ(shownTiles(), (QStringList{"office", "calendar", "mail", "activity", "apps"}));
    setApps({ApplicationType::chat});
    m_shell->setChatEnabled(true);
    // Unlike CRM in the earlier test, the chat section isn't remembered: with the application
    // back, the office stays until the tile is clicked.
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::office);
    clickTile(DesktopSection::chat);
    EXPECT_EQ(m_shell->stack()->currentIndex(), 1);
    ASSERT_NE(m_shell->chatScreen(), nullptr);
    // The conversation "c-1" was forgotten together with the section, so the pane opens with the
    // screen that asks for a choice.
    EXPECT_EQ(m_shell->chatScreen()->objectName(), "pickConversation");
    EXPECT_TRUE(m_shell->chatScreen()->isVisible());
}

// The page after sign-in: the phone layout below 900 pixels (below the
// program window's minimum, so only offscreen), the desktop shell from 900.
TEST_F(DesktopShellTest, ThePageShowsPhoneTabsBelow900AndTheDesktopShellFrom900) {
    setApps({ApplicationType::chat, ApplicationType::tms});
    auto* page = openPhoneLayout();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->showsDesktop());
    EXPECT_EQ(page->desktopShell(), nullptr) << "nothing of the desktop layout is built";
    QStringList labels;
    for (const auto& item : page->bottomBar()->args().items) labels << item.labelKey;
    EXPECT_EQ(labels, (QStringList{"conversations", "office", "tasks", "calendar", "home"}));
    EXPECT_EQ(page->state()->index(), 0);
    ASSERT_NE(page->phonePage(0), nullptr);
    EXPECT_EQ(page->phonePage(0)->objectName(), "comingSoon") << "the conversation list's slot, empty";

    // A tap on the bar's tasks tab shows the phone tasks page with its top bar.
    auto tabs = page->bottomBar()->tabs();
    // The taps below index into this list, so the count is checked fatally first.
    ASSERT_EQ(tabs.size(), 5);
    QTest::mouseClick(tabs[2], Qt::LeftButton, {}, tabs[2]->rect().center());
    // Bar positions and page indexes differ: tasks is at position 2 in the bar but is page 1. That
    // is why the checks below expect index 1 from the state and 2 from the bar.
    ASSERT_TRUE(waitFor([&] { return page->state()->index() == 1; }));
    EXPECT_TRUE(page->state()->tabPicked());
    ASSERT_NE(page->phonePage(1), nullptr);
    EXPECT_TRUE(page->phonePage(1)->isVisible());
    EXPECT_NE(page->phoneTopBar(), nullptr);
    EXPECT_EQ(page->bottomBar()->args().selectedIndex, 2);
    // The badge of the conversations tab counts chats and meetings.
    conversation_domain::UnreadSummaryEntity summary;
    summary.total = {4, 9, 0};
    summary.meetings = {2, 3, 0};
    conversation::ConversationsController::unreadSummary().set(summary);
    // 4 chats and 2 meetings make 6. The calendar tab, at position 3, shows just the 2 meetings,
    // and the message counts 9 and 3 go into neither badge.
    EXPECT_EQ(page->bottomBar()->args().items[0].badge, 6);
    EXPECT_EQ(page->bottomBar()->args().items[3].badge, 2);
    EXPECT_TRUE(waitFor([&] { return !page->bottomBar()->isChangingTab(); }));
    testing_support::settleAnimations();
    saveScreenshot(m_window.get(), QStringLiteral("shell_phone_tasks"));

    // From 900 pixels the desktop shell shows.
    m_window->resize(1100, 800);
    page->setGeometry(0, 0, 1100, 800);
    ASSERT_TRUE(waitFor([&] { return page->showsDesktop() && page->desktopShell()->isVisible(); }));
    // With chat and tasks these are office, chat, tasks, calendar, mail, activity and apps; CRM is
    // missing because its application is.
    EXPECT_EQ(page->desktopShell()->rail()->shownTiles().size(), 7);
    delete page;
}

// The keyboard walks the rail from top to foot: each section, the bell, the
// help and the account show the ring, and Enter opens the focused section.
TEST_F(DesktopShellTest, TheKeysWalkTheRailWithTheRing) {
    setApps({ApplicationType::chat, ApplicationType::tms});
    openShell(true);
    m_window->activateWindow();
    // Qt reports focus on a widget only while its window is active, so without this wait the focus
    // checks below could fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    presentation::DesktopRail* rail = m_shell->rail();
    QList<QWidget*> order;
    for (auto* tile : rail->shownTiles()) order << tile;
    order << rail->notificationsButton() << rail->helpButton() << rail->accountButton();
    // Checked before the loops use the controls, since a missing button at the foot would
    // otherwise be called through a null pointer.
    ASSERT_FALSE(order.contains(nullptr));
    for (QWidget* control : order) layout_checks::expectFocusRingShows(control, rail);
    // The walk starts on the first control and the loop begins at 1, so each press of Tab must
    // land on the next one in the list.
    order.first()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < order.size(); ++i) {
        // The key goes to whatever has the focus and not to the expected control, so a stop
        // outside the list shows up as a failure at that step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(order[i]->hasFocus()) << order[i]->objectName().toStdString();
    }
    rail->tile(DesktopSection::tasks)->setFocus(Qt::TabFocusReason);
    saveScreenshot(m_window.get(), QStringLiteral("shell_rail_focused_tasks"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::tasks);
    // A click opens a section without leaving a ring on its tile.
    clickTile(DesktopSection::calendar);
    // The focus was on the tasks tile and the click must not move it to the calendar tile, unlike
    // the Tab key.
    EXPECT_FALSE(rail->tile(DesktopSection::calendar)->hasFocus());
}

// Crossing the breakpoint either way keeps the place: the phone's tasks tab
// opens the desktop's tasks, the desktop's office the phone's office tab.
TEST_F(DesktopShellTest, CrossingTheBreakpointKeepsTheCurrentSection) {
    setApps({ApplicationType::chat, ApplicationType::tms});
    auto* page = openPhoneLayout();
    ASSERT_NE(page, nullptr);
    const auto resizeTo = [&](int width) {
        m_window->resize(width, 800);
        page->setGeometry(0, 0, width, 800);
        testing_support::flushEvents();
    };
    const auto tapBar = [&](int position) {
        // The tabs change place while the bar moves from one to another, so their positions are
        // read after that has ended.
        ASSERT_TRUE(waitFor([&] { return !page->bottomBar()->isChangingTab(); }));
        auto tabs = page->bottomBar()->tabs();
        ASSERT_GT(tabs.size(), position);
        QTest::mouseClick(tabs[position], Qt::LeftButton, {}, tabs[position]->rect().center());
        testing_support::flushEvents();
    };
    tapBar(2);  // tasks
    ASSERT_TRUE(waitFor([&] { return page->state()->index() == int(presentation::MainTab::tasks); }));

    resizeTo(1100);
    ASSERT_TRUE(waitFor([&] { return page->showsDesktop(); }));
    // Borrowed from the page so that clickTile can reach its rail. It isn't set again after the
    // later changes of width, so the page must keep the same shell while the phone layout shows.
    m_shell = page->desktopShell();
    EXPECT_EQ(page->desktopShell()->effectiveSection(), DesktopSection::tasks);
    EXPECT_TRUE(page->desktopShell()->rail()->tile(DesktopSection::tasks)->isSelected());

    clickTile(DesktopSection::office);
    resizeTo(600);
    ASSERT_TRUE(waitFor([&] { return !page->showsDesktop(); }));
    EXPECT_EQ(page->state()->index(), int(presentation::MainTab::office));
    // The bar has its own order, with the office at position 1, so the marked tab is checked apart
    // from the page index.
    EXPECT_EQ(page->bottomBar()->args().selectedIndex, 1);

    tapBar(3);  // calendar
    ASSERT_TRUE(waitFor([&] { return page->state()->index() == int(presentation::MainTab::calendar); }));
    resizeTo(1100);
    ASSERT_TRUE(waitFor([&] { return page->showsDesktop(); }));
    EXPECT_EQ(page->desktopShell()->effectiveSection(), DesktopSection::calendar);
    // A section the phone has no tab for leaves the phone on its tab.
    clickTile(DesktopSection::activity);
    resizeTo(600);
    ASSERT_TRUE(waitFor([&] { return !page->showsDesktop(); }));
    EXPECT_EQ(page->state()->index(), int(presentation::MainTab::calendar));
    // A width change inside one layout moves nothing.
    resizeTo(1100);
    resizeTo(1300);
    // Activity was the desktop's last section, but the phone stayed on the calendar, and it is the
    // phone's place that the desktop takes over when it comes back.
    EXPECT_EQ(page->desktopShell()->effectiveSection(), DesktopSection::calendar);
    // The page owns this shell, so the borrowed pointer is dropped before the page takes it down.
    m_shell = nullptr;
    delete page;
}

// Pages opened in the phone layout take their place beside the rail when the
// window grows past the breakpoint, by real resizes: a task's page becomes
// the tasks pane's open task, a conversation's page the chat pane's, and the
// page of applications the applications section.
TEST_F(DesktopShellTest, PhonePagesShowBesideTheRailWhenTheWindowGrows) {
    setApps({ApplicationType::chat, ApplicationType::tms});
    presentation::MainIncludedPage* page = openRoutedPhoneLayout();
    ASSERT_NE(page, nullptr);
    const auto resizeTo = [&](int width) { resizeNavigatorTo(width); };
    // A depth of 1 means that the opened page has left the navigator, and a visible workspace page
    // means that nothing covers it.
    const auto onlyTheWorkspace = [&] { return m_navigator->depth() == 1 && page->isVisible(); };

    tms_domain::TaskEntity record;
    record.id = 41;
    record.key = QStringLiteral("SPR-41");
    record.title = QStringLiteral("Print the flyers");
    // The record goes through the list controller's conversion into a row, because that is what
    // the detail page is opened with.
    const presentation::TaskRow task = presentation::makeTaskRow(presentation::TaskListController::fromTms(record));
    // Detached, so that the test can go on while the page is open; the depth of 2 tells when it is
    // in the navigator.
    common::detach(presentation::MainAppRouter::openTaskDetailPage(task), QStringLiteral("the task"));
    ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 2; }));
    resizeTo(1100);
    ASSERT_TRUE(waitFor(onlyTheWorkspace)) << "the task's page stays full-window";
    ASSERT_TRUE(page->showsDesktop());
    m_shell = page->desktopShell();
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::tasks);
    presentation::DesktopTasksPage* tasks = nullptr;
    // Searched for on each poll, as the tasks pane may not be built yet when the desktop layout
    // first appears. The task must be open as well, since the right section alone doesn't prove it
    // was carried over.
    ASSERT_TRUE(waitFor([&] {
        tasks = m_shell->findChild<presentation::DesktopTasksPage*>();
        return tasks && tasks->openTask();
    })) << "the task is not open in the tasks pane";
    EXPECT_EQ(tasks->openTask()->title, record.title);
    EXPECT_TRUE(m_shell->rail()->isVisible());
    saveScreenshot(m_window.get(), QStringLiteral("shell_phone_task_on_desktop"));

    // The workspace is where a phone conversation page goes.
    resizeTo(600);
    ASSERT_TRUE(waitFor([&] { return !page->showsDesktop(); }));
    const auto pane = conversation::ConversationAppRouter::DesktopChatPane::of();
    ASSERT_TRUE(pane->showInDesktopLayout);
    // The answer tells the caller whether the desktop took the conversation. At 600 wide it is
    // false and nothing is shown beside a rail; at 1100 the same call gives true and moves the
    // shell to the chat section.
    EXPECT_FALSE(pane->showInDesktopLayout(QStringLiteral("c-7"))) << "no pane below the breakpoint";
    resizeTo(1100);
    EXPECT_TRUE(pane->showInDesktopLayout(QStringLiteral("c-7")));
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::chat);

    // The phone's page of applications is the applications section.
    resizeTo(600);
    ASSERT_TRUE(waitFor([&] { return !page->showsDesktop(); }));
    common::detach(presentation::MainAppRouter::openAppsPage({}, {}), QStringLiteral("the applications"));
    ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 2; }));
    resizeTo(1100);
    ASSERT_TRUE(waitFor(onlyTheWorkspace));
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::apps);
    m_shell = nullptr;
    // Pops the workspace's own route, since the page was handed to the navigator and not to the
    // window.
    m_navigator->pop();
    testing_support::flushEvents();
}

// The phone's list pages and an agent's details, pushed in the phone layout,
// take their place beside the rail when the window grows past the
// breakpoint, by real resizes: a smart list's page and a project list's page
// become the tasks section showing that list, an agent's details the chat
// section of the agents.
TEST_F(DesktopShellTest, PhoneListPagesAndAgentDetailsShowBesideTheRailWhenTheWindowGrows) {
    setApps({ApplicationType::chat, ApplicationType::tms});
    presentation::MainIncludedPage* page = openRoutedPhoneLayout();
    ASSERT_NE(page, nullptr);
    const auto resizeTo = [&](int width) { resizeNavigatorTo(width); };
    const auto onlyTheWorkspace = [&] { return m_navigator->depth() == 1 && page->isVisible(); };
    // Looks the pane up afresh on each call, and gives null while there is no desktop shell or no
    // tasks page in it, so the waits can poll it from the start.
    const auto tasksPane = [&]() -> presentation::DesktopTasksPage* {
        return page->desktopShell() ? page->desktopShell()->findChild<presentation::DesktopTasksPage*>() : nullptr;
    };
    tms_domain::ProjectEntity project;
    project.id = 77;
    project.name = QStringLiteral("Spring fair");
    project.key = QStringLiteral("SPR");

    // A selection holds either a project or a smart list, and the other part is expected empty.
    // The agent's details have no selection, which skips the check of the tasks pane.
    const struct {
        const char* what;
        const char* shot;
        std::function<QCoro::Task<>()> open;
        DesktopSection section;
        std::optional<presentation::DesktopTasksPage::Selection> selection;
    } cases[] = {
        {"a smart list", "shell_phone_smart_list_on_desktop",
         [] { return presentation::MainAppRouter::openSmartListPage(presentation::TaskSmartList::overdue); },
         DesktopSection::tasks,
         presentation::DesktopTasksPage::Selection{std::nullopt, presentation::TaskSmartList::overdue}},
        {"a project list", "shell_phone_project_list_on_desktop",
         [] { return presentation::MainAppRouter::openTaskListPage(77); }, DesktopSection::tasks,
         presentation::DesktopTasksPage::Selection{project, std::nullopt}},
        {"an agent's details", "shell_phone_agent_details_on_desktop",
         [] { return presentation::MainAppRouter::openAgentDetailsPage(QStringLiteral("agent-1")); },
         DesktopSection::chat, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the case in every failure of the round, including those in the assertions that
        // carry no text.
        SCOPED_TRACE(c.what);
        // The round before ends at 1100, so each one first goes back to the phone layout;
        // otherwise the page would not be opened from there.
        resizeTo(600);
        ASSERT_TRUE(waitFor([&] { return !page->showsDesktop(); }));
        // The list page is opened by the id 77 alone, while the expected selection holds the whole
        // project, so the record is put into the shared controller first. The controller may not
        // exist yet, and the check with contains keeps later rounds from adding the project twice.
        if (presentation::TaskController* shared = presentation::TaskController::findShared())
            if (!shared->projects.value().contains(project)) shared->addProject(project);
        common::detach(c.open(), QStringLiteral("the phone page"));
        ASSERT_TRUE(waitFor([&] { return m_navigator->depth() == 2; }));
        resizeTo(1100);
        ASSERT_TRUE(waitFor(onlyTheWorkspace)) << "the page stays full-window";
        ASSERT_TRUE(page->showsDesktop());
        EXPECT_TRUE(page->desktopShell()->rail()->isVisible());
        EXPECT_EQ(page->desktopShell()->effectiveSection(), c.section);
        if (c.selection) {
            ASSERT_TRUE(waitFor([&] { return tasksPane() && tasksPane()->isVisible(); }));
            EXPECT_EQ(tasksPane()->selection(), *c.selection);
        }
        saveScreenshot(m_window.get(), QString::fromLatin1(c.shot));
    }
    m_navigator->pop();
    testing_support::flushEvents();
}

// The phone's bar with its own labels in Romanian: a tap on the tasks tab
// moves neither the calendar nor the home tab, and every label fits.
TEST_F(DesktopShellTest, ThePhoneBarInRomanianMovesNoTabPastTheTwoThatChange) {
    // The language applies to the whole program, so it is set before the page is built and put
    // back to English at the end, for the tests that follow.
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    setApps({ApplicationType::chat, ApplicationType::tms});
    auto* page = openPhoneLayout();
    ASSERT_NE(page, nullptr);
    // The boxes are measured at rest, here and after the tap, so a difference between them is a
    // real shift and not a frame of an animation.
    ASSERT_TRUE(testing_support::settleAnimations());
    const auto boxes = [&] {
        QList<QRect> out;
        // Mapped into the page's coordinates, so that the boxes taken before and after can be
        // compared even if something between the tab and the page moves.
        for (auto* tab : page->bottomBar()->tabs()) out << QRect(tab->mapTo(page, QPoint(0, 0)), tab->size());
        return out;
    };
    const QList<QRect> before = boxes();
    ASSERT_EQ(before.size(), 5);
    auto* tasks = page->bottomBar()->tabs()[2];
    QTest::mouseClick(tasks, Qt::LeftButton, {}, tasks->rect().center());
    ASSERT_TRUE(waitFor([&] { return !page->bottomBar()->isChangingTab(); }));
    ASSERT_TRUE(testing_support::settleAnimations());
    const QList<QRect> after = boxes();
    // Positions 3 and 4 are the calendar and the home tab. Their boxes must match in place and
    // size, so the room the tasks tab gains has to come from the tabs before them.
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(after[4], before[4]);
    // The tap went to the middle of the old box, so that point has to lie inside the new one for
    // the pointer to be still over the tab.
    EXPECT_TRUE(after[2].contains(before[2].center())) << "the tasks tab left the pointer";
    layout_checks::expectTidy(page->bottomBar());
    saveScreenshot(m_window.get(), QStringLiteral("shell_phone_bar_ro"));
    delete page;
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

TEST_F(DesktopShellTest, AClickedChatToastShowsTheHiddenWindowWithThatChat) {
    if (!testing_support::haveBus())
        GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
    FakeNotificationService notifications(QStringLiteral("shell-notifications"));
    ASSERT_TRUE(notifications.start());
    ASSERT_TRUE(testing_support::await(shared::DesktopNotifications::initialize()));
    conversation::ChatNotifications::of()->clearHook = nullptr;
    setApps({ApplicationType::chat});
    openShell(true);
    // Set once the window exists, because the system wraps that very window. The click below
    // brings it forward through this system's show, which passes straight on to the window.
    shared::DesktopWindows::setSystem(std::make_shared<OneWindowSystem>(m_window.get()));
    m_window->hide();

    testing_support::await(conversation::DesktopMessageNotifications::show(
        QStringLiteral("Lee: are we still on?"), QStringLiteral("c-77"), QStringLiteral("Launch crew")));
    ASSERT_TRUE(waitFor([&] { return !notifications.shown.isEmpty(); }));
    // "default" is the action that the desktop notification standard uses for a click on the
    // notification itself, as opposed to one of its buttons.
    notifications.click(notifications.shown.last().id, QStringLiteral("default"));
    ASSERT_TRUE(waitFor([&] { return m_window->isVisible(); })) << "the window comes forward";
    // The conversation comes from the id given with the toast and not from its text or its title,
    // and the hidden shell must have it open once the window is visible.
    EXPECT_EQ(m_shell->selectedConversation(), QStringLiteral("c-77"));
    EXPECT_EQ(m_shell->effectiveSection(), DesktopSection::chat);
    EXPECT_EQ(m_shell->chatScreenKey(), "c-77");
    // The window system holds a plain pointer to the test's window, so it is taken out before the
    // window goes.
    shared::DesktopWindows::resetForTests();
}

TEST_F(DesktopShellTest, TheTaskbarCountGoesOutAsTheLauncherEntrySignalDocksRead) {
    if (!testing_support::haveBus())
        GTEST_SKIP() << "no session bus: run through scripts/test, which starts a private one";
    // A dock's own connection, listening as a dock does.
    QDBusConnection dock = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dock"));
    ASSERT_TRUE(dock.isConnected());
    LauncherEntryListener listener;
    // The empty service and path accept the signal from any sender and any object, so the listener
    // needs to know just the interface and the name. It listens before the shell opens, so no
    // update is missed.
    ASSERT_TRUE(dock.connect(QString(), QString(), presentation::DockBadge::kInterface, QStringLiteral("Update"),
                             &listener, SLOT(onUpdate(QString, QVariantMap))));
    setApps({ApplicationType::chat});
    openShell(true);
    conversation_domain::UnreadSummaryEntity summary;
    summary.total = {3, 17, 0};
    conversation::ConversationsController::unreadSummary().set(summary);
    // The list is checked for being empty before its last entry is read. Earlier updates may carry
    // other counts, so the wait is for 17, the messages, and not for the 3 chats.
    ASSERT_TRUE(waitFor([&] {
        return !listener.updates.isEmpty() && listener.updates.last().second.value("count").toLongLong() == 17;
    }));
    EXPECT_EQ(listener.updates.last().first, presentation::DockBadge::kAppUri);
    EXPECT_TRUE(listener.updates.last().second.value("count-visible").toBool());
    delete m_shell;
    // The count and its visibility travel in one update, so once the 0 has arrived the flag
    // checked next belongs to the same signal.
    ASSERT_TRUE(waitFor([&] { return listener.updates.last().second.value("count").toLongLong() == 0; }));
    EXPECT_FALSE(listener.updates.last().second.value("count-visible").toBool()) << "the shell goes: no count";
    // Qt keeps a named connection until it is told to drop it, so without this the name would stay
    // taken after the test.
    QDBusConnection::disconnectFromBus(QStringLiteral("dock"));
}

}  // namespace
}  // namespace presentation_tests

#include "shell_desktop_test.moc"
