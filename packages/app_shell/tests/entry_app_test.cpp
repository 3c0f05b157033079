/*
 * Drives a real EntryApp widget through start-up, module opening, session expiry, sign-out,
 * organisation changes and update checks, with its services replaced by small fakes. The fixture's
 * fakes and FakeModules write a line to one shared journal for each call, and the tests read that
 * journal for what happened and in which order. Events go in through the root persistent
 * controller, the auth session or onLifecycle, and results come out as journal lines, route names,
 * child widgets or rows in a store. The controllers and desktop windows are shared by the whole
 * process, so the fixture resets them around each test. Handling is asynchronous, so a test waits
 * for a condition before it checks, and flushes events before it claims that nothing more came.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QTest>

#include "app_shell/entry_app.h"
#include "common/http/network_util.h"
#include "crm_di/di.h"
#include "crm_domain/modules/views/usecases/save_crm_view_use_case.h"
#include "data/data_module.h"
#include "data/models/box/contacts/contact_boxes.h"
#include "data/modules/app_user/local/app_user_local_source.h"
#include "data/modules/notifications/local/notification_local_source.h"
#include "data/modules/tags/local/tag_local_source.h"
#include "data/modules/templates/local/templates_local_source.h"
#include "data/modules/user_settings/local/settings_locale_source.h"
#include "di/init_di.h"
#include "fake_module.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/popups/confirm_popup_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_data/local/squad_local_sources.h"
#include "store/box.h"
#include "tessival/app_shell.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/log_capture.h"

using app_shell::EntryApp;
using app_shell::EntryAppInputs;
using testing_support::processEventsUntil;

namespace {

// A page the root view can show, with a heading named after it.
QWidget* namedPage(const QString& name, const QString& heading = {}) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* label = new QLabel(heading, page);
    label->setObjectName(name + QStringLiteral("Title"));
    return page;
}

// Records the sizes a widget is laid out at.
class ResizeLog : public QObject {
public:
    // Keeps a reference to the caller's list, so that list has to outlive the filter. A widget is
    // watched only after installEventFilter has been called on it with this object.
    explicit ResizeLog(QList<QSize>& sizes) : m_sizes(sizes) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only notes the size. The base class then answers false, so the widget still receives the
        // resize and lays itself out as it would without the log.
        if (event->type() == QEvent::Resize) m_sizes << static_cast<QResizeEvent*>(event)->size();
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QSize>& m_sizes;
};

// Runs the event loop until the route animations are over.
void settle() { EXPECT_TRUE(testing_support::settleAnimations()) << "an animation still runs"; }

// Does nothing unless the environment variable names a directory, so an ordinary run writes no
// files. The directory is made with its parents when it does not exist yet.
void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

// The signed-in user of these tests. The e-mail can be replaced, and the sign-out test without an
// address passes an empty string.
super_domain::CurrentUserEntity ana(QString email = QStringLiteral("ana@example.test")) {
    super_domain::CurrentUserEntity user;
    user.id = 7;
    user.firstName = QStringLiteral("Ana");
    user.lastName = QStringLiteral("Pop");
    user.email = std::move(email);
    return user;
}

// Holds all that an EntryApp is built from, together with the flags its fakes answer from. A test
// changes a service or a module delay before start(), because start() hands them to the root,
// while signedIn, hasChat, updateBusy, email and clock can be changed at any moment.
class EntryAppTest : public ::testing::Test {
protected:
    // Clears the process-wide windows and controllers before initShared sets the shared part up
    // again, so events or pending ids of an earlier test cannot reach this one.
    void SetUp() override {
        shared::DesktopWindows::resetForTests();
        shared::Controllers::reset();
        shared::initShared();
        // The order matters to one test: modules[0] is the chat module, whose preparation it slows
        // down.
        for (const char* tag : {"openConversations", "openCrm", "openNetworking"}) {
            modules.push_back(std::make_shared<FakeModule>(QString::fromLatin1(tag), journal));
        }
        // A vector of FakeModule pointers does not convert to a vector of AppModule pointers, so
        // the registry gets a new one made from the iterators. The modules themselves are shared,
        // and the fixture can still reach them through its own vector.
        registry = std::make_unique<app_shell::ModuleRegistry>(
            std::vector<std::shared_ptr<shared::AppModule>>(modules.begin(), modules.end()));

        // These lambdas read the fixture's members at the time of the call, so a test can sign the
        // user in again or grant chat while the root is already running.
        services.hasCurrentUser = [this] { return signedIn; };
        services.userHasChatApplication = [this] { return hasChat; };
        services.currentUserEmail = [this] { return email; };
        services.currentOrganizationDomain = []() -> QCoro::Task<QString> { co_return QStringLiteral("acme"); };
        // The sign-out request completes later, as a request over the network does.
        services.logout = [this](std::function<void()> done) {
            journal->append("logout");
            // signedIn drops before done() runs, so whatever follows the sign-out already finds no
            // user. The journal line above is written when the request is made, not when it
            // completes.
            QTimer::singleShot(5, [this, done] {
                signedIn = false;
                done();
            });
        };
        services.buildOnboardingPage = [](QWidget*) { return namedPage(QStringLiteral("onboardingPage")); };
        // The trim drops the joining space when one of the names is empty. For Ana Pop the heading
        // becomes "Hello, Ana Pop", which the first test reads back.
        services.buildWorkspacePage = [](const super_domain::CurrentUserEntity& u, QWidget*) {
            return namedPage(QStringLiteral("workspacePage"),
                             QStringLiteral("Hello, ") + (u.firstName + u' ' + u.lastName).trimmed());
        };
        // Stands in for the pages that take over after a sign-out. The predicate refuses each
        // route, so everything below the new page is removed, an open pop-up included, and the
        // navigator is left with the single route "/".
        const auto replaceAll = [this](const QString& journalLine) {
            journal->append(journalLine);
            app->navigator()->pushAndRemoveUntil(
                shared::AppRouter::pageRoute(namedPage(QStringLiteral("onboardingPage")), {QStringLiteral("/"), {}}),
                [](const shared::Route&) { return false; });
        };
        services.openSignInPage = [replaceAll](const QString& e, const QString& d) {
            replaceAll("signIn " + e + " " + d);
        };
        services.openIncludedOnboardingPage = [replaceAll] { replaceAll("onboarding"); };
        // Only leaves a line and pushes no page. As it needs no signed-in user, several tests send
        // "changePassword" to learn that the events queued before it have been handled.
        services.openCreateNewPasswordPage = [this] { journal->append("createNewPassword"); };
        // The cast throws when the payload is not a QString, so events that get this far have to
        // carry one.
        services.routeNetworkingDeepLink = [this](const std::any& link) {
            journal->append("route " + std::any_cast<QString>(link));
        };
        // The link is taken by value, so the coroutine's frame holds its own copy. An empty
        // std::any is written down as "none", which tells a start without a link from no call at
        // all.
        services.listenDeepLinks = [this](std::any link) -> QCoro::Task<> {
            journal->append("listenDeepLinks " + (link.has_value() ? std::any_cast<QString>(link) : "none"));
            co_return;
        };
        services.checkForUpdate = [this] { journal->append("checkForUpdate"); };
        services.isUpdateBusy = [this] { return updateBusy; };
        services.clearConversationsCache = [this](common::ServiceLocator&) -> QCoro::Task<> {
            journal->append("clearConversationsCache");
            co_return;
        };
        // Time stands still until a test moves the clock, so minutes away can be played through
        // without waiting.
        services.now = [this] { return clock; };
    }

    // The root goes first, while the services, registry and locator it was given still exist and
    // before the shared controllers it listens to are reset.
    void TearDown() override {
        app.reset();
        shared::Controllers::reset();
        shared::DesktopWindows::resetForTests();
    }

    // Builds and shows the root as if start-up were already over: the third input is empty, so
    // nothing is held back. signedIn follows from whether a user is given, which keeps the
    // hasCurrentUser service in step with the stored user.
    void start(std::optional<super_domain::CurrentUserEntity> user, std::any deepLink = {}) {
        signedIn = user.has_value();
        EntryAppInputs inputs{std::move(deepLink), std::move(user), std::nullopt};
        app = std::make_unique<EntryApp>(inputs, services, *registry, locator, session, timings);
        app->resize(1280, 820);
        app->show();
        (void)QTest::qWaitForWindowExposed(app.get());
        // Lets the steps that follow the first frame run, so a test can look for the
        // "listenDeepLinks" line as soon as start() returns.
        testing_support::flushEvents();
    }

    QStringList routeNames() const { return app->navigator()->routeNames(); }
    shared::ButtonWidget* popupButton(const char* name) const {
        return app->findChild<shared::ButtonWidget*>(QString::fromLatin1(name));
    }
    // The click goes to the bouncing widget inside the button, which is the part that takes the
    // mouse, and not to the ButtonWidget around it.
    void press(shared::ButtonWidget* button) { QTest::mouseClick(button->bouncing(), Qt::LeftButton); }

    // Shared with the fake modules, which add "init", "ready" and "open" lines followed by their
    // tag. Since all fakes write to the same list, positions in it give the order of calls across
    // services and modules.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::vector<std::shared_ptr<FakeModule>> modules;
    std::unique_ptr<app_shell::ModuleRegistry> registry;
    common::ServiceLocator locator;
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    app_shell::EntryAppServices services;
    // Short waits keep the tests quick, yet they are long enough to be measured. The first two are
    // in milliseconds and the last in seconds of the fixture's clock.
    EntryApp::Timings timings{.moduleOpenDelayMs = 32, .sessionExpiredDelayMs = 60, .updateRecheckAwaySeconds = 300};
    std::unique_ptr<EntryApp> app;
    bool signedIn = false;
    bool hasChat = false;
    bool updateBusy = false;
    QString email = QStringLiteral("ana@example.test");
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
};

// Covers both first pages: onboarding when no user is stored, the workspace when one is. The same
// case checks that the root registers its navigator and passes its start link on.
TEST_F(EntryAppTest, TheFirstPageFollowsTheUserStoredAtStart) {
    start(std::nullopt, QStringLiteral("quorvel://meet/abc"));
    EXPECT_NE(app->findChild<QWidget*>("onboardingPage"), nullptr);
    EXPECT_EQ(app->findChild<QWidget*>("workspacePage"), nullptr);
    EXPECT_EQ(shared::AppRouter::navigator(), app->navigator());
    EXPECT_EQ(shared::ScreenScale::instance().viewSize(), QSizeF(1280, 820)) << "design units follow the main view";
    EXPECT_TRUE(journal->contains("listenDeepLinks quorvel://meet/abc"))
        << "the start link goes on after the first frame";
    saveScreenshot(app.get(), "app_shell_onboarding");

    // The first root is dropped by hand because start() assigns over app, which would build the
    // second root while the first still lives. The journal is not cleared, but "listenDeepLinks
    // none" can only come from the second start.
    app.reset();
    start(ana());
    auto* workspace = app->findChild<QWidget*>("workspacePage");
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->findChild<QLabel*>("workspacePageTitle")->text(), "Hello, Ana Pop");
    EXPECT_TRUE(journal->contains("listenDeepLinks none"));
    settle();
    saveScreenshot(app.get(), "app_shell_workspace");
}

// Made in the window it fills, the root view builds its first page once, in
// the layout of the window's size (here the desktop one), lays it out at that
// size only, and shows it at once: it takes the splash's place rather than
// fading in over it.
TEST_F(EntryAppTest, TheFirstPageIsBuiltOnceAtTheFinalSizeAndShowsAtOnce) {
    QWidget window;
    window.resize(1280, 820);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QList<int> builtInWidth;
    QList<bool> desktop;
    QList<QSize> laidOutAt;
    // Declared after the list it writes to, so it is destroyed before that list. Qt takes a
    // destroyed filter off the widgets it was watching.
    ResizeLog resizes(laidOutAt);
    // Notes the window's width and the layout at the moment of building. Each call adds an entry,
    // so a list with one entry also shows that the page was built only once.
    services.buildOnboardingPage = [&](QWidget* parent) {
        builtInWidth << parent->window()->width();
        desktop << shared::isDesktopLayout(parent);
        QWidget* page = namedPage(QStringLiteral("onboardingPage"));
        page->installEventFilter(&resizes);
        return page;
    };

    // The window is the parent and owns this root, so the fixture's app stays null and TearDown
    // has nothing to delete. Default inputs hold no user, which leads to the onboarding page.
    auto* root = new EntryApp(EntryAppInputs{}, services, *registry, locator, session, timings, &window);
    QWidget* page = root->findChild<QWidget*>("onboardingPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->graphicsEffect(), nullptr) << "no fade";
    root->show();
    // Any size the page passed through on its way to 1280 by 820 would stay in laidOutAt and break
    // the comparison below.
    ASSERT_TRUE(processEventsUntil([&] { return page->size() == QSize(1280, 820); }));
    const QImage frame = window.grab().toImage();

    EXPECT_EQ(builtInWidth, QList<int>{1280});
    EXPECT_EQ(desktop, QList<bool>{true});
    EXPECT_EQ(laidOutAt, QList<QSize>{QSize(1280, 820)}) << "one layout, at the final size";
    // The point 640, 410 is the middle of the 1280 by 820 window. The page's own background colour
    // there means the frame was painted by the page at full strength, with nothing left from
    // behind it.
    EXPECT_EQ(frame.pixelColor(640, 410), page->palette().color(QPalette::Window)) << "the page is drawn at once";
    EXPECT_EQ(shared::ScreenScale::instance().viewSize(), QSizeF(1280, 820));
}

// A root shown before start-up has wired every service takes no key or
// pointer input and holds its events and its first-frame steps; once start-up
// is done they run in order and input reaches the page. When start-up fails,
// nothing held runs.
TEST_F(EntryAppTest, BeforeStartUpIsDoneTheRootTakesNoInputAndHoldsItsEvents) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "start-up fails" : "start-up ends");
        journal->clear();
        int clicks = 0;
        services.buildOnboardingPage = [&](QWidget*) {
            QWidget* page = namedPage(QStringLiteral("onboardingPage"));
            auto* button = new QPushButton(QStringLiteral("Start"), page);
            button->setObjectName(QStringLiteral("start"));
            button->setGeometry(20, 20, 120, 40);
            QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
            return page;
        };
        // Plays the part of start-up. The copy inside the inputs shares its state, so completing
        // this one here is what the root is waiting for.
        common::Completer<> startedUp;
        EntryAppInputs inputs{QStringLiteral("quorvel://meet/abc"), std::nullopt, startedUp};
        app = std::make_unique<EntryApp>(inputs, services, *registry, locator, session, timings);
        app->resize(1280, 820);
        app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        auto* button = app->findChild<QPushButton*>("start");
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(app->isStartedUp());

        // Tries both ways in: a mouse click, and Space on the focused button, which Qt treats as a
        // click. Without the block, clicks would reach 2.
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        shared::rootPersistentController().addNewEvent(shared::EventViewModel("changePassword"));
        testing_support::flushEvents();
        EXPECT_EQ(clicks, 0);
        // An empty journal covers two things at once: neither the "changePassword" event nor the
        // passing on of the start link has run.
        EXPECT_TRUE(journal->isEmpty()) << journal->join(", ").toStdString();

        if (fails) {
            // Ends the wait with an exception instead of a value. The root must take that as the
            // end of the matter and drop what it holds, so the journal stays empty even after the
            // events are flushed.
            startedUp.completeError(std::make_exception_ptr(std::runtime_error("broken")));
            testing_support::flushEvents();
            EXPECT_TRUE(journal->isEmpty()) << journal->join(", ").toStdString();
            continue;
        }
        startedUp.complete();
        // Waits for the held event and then expects the start link to be there already, so the
        // first-frame steps have to run before the held events.
        ASSERT_TRUE(processEventsUntil([&] { return journal->contains("createNewPassword"); }));
        EXPECT_TRUE(journal->contains("listenDeepLinks quorvel://meet/abc"));
        // The same click now counts. The total of 1 also shows that the earlier click and key
        // press were dropped and not kept for later.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
    }
}

// When a root made before start-up ended is replaced by another (a user was
// found stored after all), only the new one passes the start link on.
TEST_F(EntryAppTest, ARootReplacedBeforeStartUpEndedLeavesTheStartToTheNewOne) {
    common::Completer<> startedUp;
    EntryAppInputs inputs{QStringLiteral("quorvel://meet/abc"), std::nullopt, startedUp};
    // Kept in a local variable, so the first root is still alive when start-up completes. It has
    // to step back because a newer root exists, not because it was destroyed.
    auto early = std::make_unique<EntryApp>(inputs, services, *registry, locator, session, timings);
    inputs.startUser = ana();
    app = std::make_unique<EntryApp>(inputs, services, *registry, locator, session, timings);
    testing_support::flushEvents();

    startedUp.complete();
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("listenDeepLinks quorvel://meet/abc"); }));
    // Gives a second, late call the chance to arrive before the count is taken.
    testing_support::flushEvents();
    EXPECT_EQ(journal->count("listenDeepLinks quorvel://meet/abc"), 1) << journal->join(", ").toStdString();
}

// The root, the application object inside it and the process-wide main navigator key must all name
// the same navigator, or a page pushed through one of them would not appear in the others. The
// first page must also sit inside the application object.
TEST_F(EntryAppTest, TheMainNavigatorIsTheApplicationObjectsWithTheFirstPage) {
    start(std::nullopt);
    auto* application = app->findChild<tessival::AppEntry*>();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->navigator(), app->navigator());
    EXPECT_EQ(shared::DesktopWindows::mainNavigatorKey()->navigator, app->navigator());
    EXPECT_TRUE(application->isAncestorOf(app->findChild<QWidget*>("onboardingPage")));
}

// Follows three kinds of event: opening a module, preparing the chat module without opening it,
// and routing a deep link after its module has been prepared.
TEST_F(EntryAppTest, ModuleTagsOpenTheirModule32msAfterThePendingIdIsSet) {
    start(ana());
    QStringList seenPending;
    // Notes how many opens the journal holds whenever the pending id is seen. The one expected
    // entry, "pending with 0 opens", means the id was set before the module opened and was
    // reported once.
    auto sub = shared::rootPersistentController().pendingIds.listen([&](const QList<QString>& ids) {
        if (ids.contains("openApp_openCrm"))
            seenPending << QString("pending with %1 opens").arg(journal->count("open openCrm"));
    });
    // Started before the event is sent, so the measured time includes the dispatch. Only a lower
    // bound is checked, and a slow machine cannot break it.
    QElapsedTimer elapsed;
    elapsed.start();
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("openCrm"));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("open openCrm"); }));
    EXPECT_GE(elapsed.elapsed(), 32);
    EXPECT_EQ(seenPending, QStringList{"pending with 0 opens"});
    ASSERT_TRUE(
        processEventsUntil([] { return !shared::rootPersistentController().pendingIds.contains("openApp_openCrm"); }));

    // "openConversations" only prepares the chat module, and only for a user with chat.
    // Events are handled one tick after they are sent; the decision takes no wait.
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("openConversations"));
    testing_support::flushEvents();
    EXPECT_FALSE(journal->contains("init openConversations"));
    hasChat = true;
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("openConversations"));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("ready openConversations"); }));
    // Opening a module would be pending from the event's handling on.
    testing_support::flushEvents();
    EXPECT_FALSE(shared::rootPersistentController().pendingIds.contains("openApp_openConversations"));
    EXPECT_FALSE(journal->contains("open openConversations"));

    // Deep links of the relationship manager prepare its module first.
    shared::rootPersistentController().addNewEvent(
        shared::EventViewModel("networkingDeepLink", QStringLiteral("contact/9")));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("route contact/9"); }));
    EXPECT_LT(journal->indexOf("ready openNetworking"), journal->indexOf("route contact/9"));
}

// Sends four events that need a user, then one that does not. The last one acts as a marker: once
// it has been handled, the others have had their turn.
TEST_F(EntryAppTest, EventsThatNeedAUserDoNothingWithoutOne) {
    start(std::nullopt);
    // Chat is granted here so that the missing user is the only reason left for
    // "openConversations" to do nothing.
    hasChat = true;
    for (const char* name : {"openCrm", "openConversations", "networkingDeepLink", "openPermission"})
        shared::rootPersistentController().addNewEvent(shared::EventViewModel(name));
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("changePassword"));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("createNewPassword"); }));
    // The events before it were handled first; none started a module.
    testing_support::flushEvents();
    // filter() matches part of a line, so the trailing spaces pick out the modules' "init" and
    // "open" lines for whatever tag.
    EXPECT_EQ(journal->filter("init ").size() + journal->filter("open ").size(), 0)
        << journal->join(", ").toStdString();
    EXPECT_FALSE(shared::rootPersistentController().pendingIds.contains("openApp_openCrm"));
}

// Sends three expiries around one pop-up, tries to close it without signing out, then signs out
// and lets the session expire once more. The log is captured from before the start so that no line
// is missed.
TEST_F(EntryAppTest, EverySessionExpiryShowsOnePopUpThatOnlySignsOut) {
    testing_support::LogCapture log;
    start(ana());
    QElapsedTimer sinceExpiry;
    sinceExpiry.start();
    session->addEvent(common::AuthSession::kSessionExpired);
    session->addEvent(common::AuthSession::kSessionExpired);  // a burst of the same expiry
    ASSERT_TRUE(processEventsUntil([&] { return routeNames().contains("sessionExpired"); }));
    EXPECT_GE(sinceExpiry.elapsed(), timings.sessionExpiredDelayMs) << "the pop-up waits";
    session->addEvent(common::AuthSession::kSessionExpired);
    // A second pop-up would come this long after the expiry.
    QTest::qWait(2 * timings.sessionExpiredDelayMs);
    EXPECT_EQ(routeNames().count("sessionExpired"), 1);
    // Three expiries have been sent by now, and only the first may leave this line. The later ones
    // are dropped before they get as far as logging.
    EXPECT_EQ(log.all().count("get session expired sessionExpired_super_app"), 1);
    settle();
    saveScreenshot(app.get(), "app_shell_session_expired");

    // Neither Escape nor the barrier closes it; it has no cancel button.
    EXPECT_EQ(popupButton("cancelButton"), nullptr);
    // Escape goes straight to the pop-up. The click lands at 5, 5, in the corner of the navigator
    // and away from the centred pop-up, so the barrier receives it.
    QTest::keyClick(app->findChild<shared::ConfirmPopupWidget*>(), Qt::Key_Escape);
    QTest::mouseClick(app->navigator(), Qt::LeftButton, {}, QPoint(5, 5));
    testing_support::flushEvents();  // a close would take the route off at once
    ASSERT_TRUE(routeNames().contains("sessionExpired"));

    // Signing out leads to the sign-in page with the e-mail and the organisation's domain.
    press(popupButton("confirmButton"));
    ASSERT_TRUE(processEventsUntil([&] { return !routeNames().contains("sessionExpired"); }));
    EXPECT_TRUE(journal->contains("signIn ana@example.test acme"));
    // Clearing the cache goes on after the sign-in page is up, so it needs a wait of its own.
    // hasChat is false in this test, so the chat module is prepared for the clearing even for a
    // user without chat.
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("clearConversationsCache"); }));
    EXPECT_TRUE(journal->contains("init openConversations"))
        << "the chat module is prepared before its cache is cleared";
    // The flag is what keeps further expiries from opening a second pop-up. The next expiry may be
    // sent only once it has dropped, or it would be swallowed like the ones in the burst.
    ASSERT_TRUE(processEventsUntil([] { return !shared::mainSuperAppController().isSessionExpiredShown; }));

    // A later expiry in the same run shows the pop-up again.
    signedIn = true;
    session->addEvent(common::AuthSession::kSessionExpired);
    ASSERT_TRUE(processEventsUntil([&] { return routeNames().contains("sessionExpired"); }));
}

// Goes through the confirmation twice, first cancelled and then confirmed. With no e-mail known
// there is nothing to fill a sign-in page with, so the way out is the onboarding page.
TEST_F(EntryAppTest, SignOutAsksFirstAndLeadsToOnboardingWithoutAnEmail) {
    // Both sources of the address are emptied: the service's answer here and the stored user's
    // field in the next line.
    email.clear();
    start(ana(QString()));
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
    ASSERT_TRUE(processEventsUntil([&] { return popupButton("cancelButton") != nullptr; }));
    settle();
    saveScreenshot(app.get(), "app_shell_logout_confirmation");
    press(popupButton("cancelButton"));
    // A list holding just "/" means the pop-up's route is gone and the page below it is still
    // there.
    ASSERT_TRUE(processEventsUntil([&] { return routeNames() == QStringList{"/"}; }))
        << routeNames().join(",").toStdString();
    EXPECT_FALSE(journal->contains("logout"));

    shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
    ASSERT_TRUE(processEventsUntil([&] { return popupButton("confirmButton") != nullptr; }));
    press(popupButton("confirmButton"));
    // "onboarding" comes from openIncludedOnboardingPage, while the other way out would have
    // written a line starting with "signIn".
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("onboarding"); }));
    EXPECT_TRUE(journal->contains("logout"));
    ASSERT_TRUE(processEventsUntil([&] { return app->findChild<shared::ConfirmPopupWidget*>() == nullptr; }));
    EXPECT_EQ(routeNames(), QStringList{"/"});
}

// The root view can go while the sign-out still prepares the chat module to
// clear its cache: the clearing finishes without touching the freed view.
TEST_F(EntryAppTest, TheRootGoingDuringSignOutStillClearsTheConversationsCache) {
    modules[0]->initDelayMs = 100;  // "openConversations" takes a while to prepare
    start(ana());
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
    ASSERT_TRUE(processEventsUntil([&] { return popupButton("confirmButton") != nullptr; }));
    press(popupButton("confirmButton"));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("init openConversations"); }));
    // Confirms that the root is about to go in the middle of the preparation. "init" is written
    // when it begins and "ready" about 100 ms later, so the reset below falls between the two.
    ASSERT_FALSE(journal->contains("ready openConversations"));

    // Only the root is destroyed. The modules, registry, services and locator belong to the
    // fixture and live on, and they are all that the rest of the clearing may use.
    app.reset();
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("ready openConversations"); }));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("clearConversationsCache"); }));
}

// The agent store keeps agents with their system prompts: the next user of
// the machine, or the same user in another organisation, must not see them.
TEST_F(EntryAppTest, SignOutAndAChangeOfOrganisationEmptyTheAgentStore) {
    using namespace squad_data;
    QTemporaryDir dir;
    // Registers the store in the fixture's locator, so it has to come before the lookup below. The
    // clearing finds the same store there, which is why the watchers on it are told.
    testing_support::await(initSquadDi(locator, dir.filePath(kSquadStoreName)));
    services.clearAgentStore = [](common::ServiceLocator& l) { return clearSquadStore(l); };
    const auto db = locator.get<store::Store>(kSquadStore);
    AgentsLocalSourceImpl agents(db);
    ProvidersLocalSourceImpl providers(db);
    // What the syncs leave: agents with their prompts, a provider and its model.
    const auto fill = [&] {
        const auto prompt = QStringLiteral("internal pricing rules");
        testing_support::await(agents.syncAgents({AgentBox{.agentId = "scout", .systemPrompt = prompt},
                                                  AgentBox{.agentId = "closer", .systemPrompt = prompt}}));
        testing_support::await(providers.syncProviders({ProviderBox{.providerKey = "acme"}}));
        testing_support::await(providers.syncModels({AiModelBox{.modelId = "m"}}, "acme"));
    };
    const auto stored = [&] {
        // The three counts come from one read transaction and so describe the same moment, not a
        // state halfway through a clearing.
        return testing_support::await(db->read([](store::Transaction& tx) {
            return QList<qint64>{tx.count(agentBoxSchema().spec()), tx.count(providerBoxSchema().spec()),
                                 tx.count(aiModelBoxSchema().spec())};
        }));
    };
    const QList<qint64> empty{0, 0, 0};
    QList<qsizetype> seen;
    // The store is still empty when the watch begins, so the first entry is 0. Each fill then adds
    // a 2, for the two agents, and each clearing a 0.
    auto subscription = agents.streamAgents().listen([&](const QList<AgentBox>& list) { seen << list.size(); });
    fill();
    // The root starts only after the watcher has caught up, so the next 0 can only come from the
    // clearing.
    ASSERT_TRUE(processEventsUntil([&] { return seen.endsWith(2); }));
    start(ana());

    shared::rootPersistentController().addNewEvent(shared::EventViewModel("organizationChanged"));
    ASSERT_TRUE(processEventsUntil([&] { return stored() == empty; }));
    ASSERT_TRUE(processEventsUntil([&] { return seen.endsWith(0); }));

    // Filling again shows that the store still works after being emptied, and gives the sign-out
    // something to remove.
    fill();
    ASSERT_TRUE(processEventsUntil([&] { return seen.endsWith(2); }));
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
    ASSERT_TRUE(processEventsUntil([&] { return popupButton("confirmButton") != nullptr; }));
    press(popupButton("confirmButton"));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("signIn ana@example.test acme"); }));
    ASSERT_TRUE(processEventsUntil([&] { return stored() == empty; }));
    // Five entries are the first empty list, then two rounds of 2 and 0. Flushing afterwards would
    // bring out a sixth if a clearing told the watchers twice.
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 5; }));
    testing_support::flushEvents();
    // Each clearing reached the watchers as one empty list.
    EXPECT_EQ(seen, (QList<qsizetype>{0, 2, 0, 2, 0}));
}

// The CRM's saved views carry the owner id read from the profile of the
// user who saved first: the next user of the machine, or the same user in
// another organisation, must save under their own.
TEST_F(EntryAppTest, SignOutAndAChangeOfOrganisationForgetTheCrmViewsOwner) {
    using common::Json;
    using testing_support::FakeReply;
    testing_support::FakeHttpServer server;
    // Each profile read names the next user id.
    auto profiles = std::make_shared<int>(0);
    // Counts up before answering, so the first read gives id 1, the second 2, and so on. An id
    // sent by a save therefore tells which profile read it came from.
    server.on("GET", "/crm/users/profile", [profiles](const testing_support::RecordedRequest&) {
        return FakeReply::json(200, Json{{"id", ++*profiles}});
    });
    server.on("POST", "/crm/view-settings/save", FakeReply::json(200, Json{{"config", Json::object()}}));
    // The CRM as the workspace wires it, its clients pointed at the fake server.
    crm_di::initCrmDi(locator);
    // Registered after initCrmDi, so that this client is the one found under the name. The empty
    // interceptor list leaves requests as the use cases make them, and the base ends in "crm/" to
    // match the paths served above.
    locator.registerFactory<common::HttpClient>(
        [base = server.baseUrl() + QStringLiteral("crm/")](common::ServiceLocator&) {
            return common::NetworkUtil::buildDio(
                [](const common::HttpClientPtr&) { return QList<common::InterceptorPtr>{}; }, base);
        },
        QStringLiteral("crm_dio"));
    services.forgetCrmViewsOwner = [](common::ServiceLocator& l) { crm_di::forgetCrmViewsOwner(l); };
    // The owner id a save sends.
    const auto save = [&] {
        const auto saved = testing_support::await(locator.get<crm_domain::SaveCrmViewUseCase>()->call(
            {QStringLiteral("opportunity"), QStringLiteral("Mine"), Json::object(), QStringLiteral("kanban")}));
        EXPECT_TRUE(saved.isRight());
        // The save is the last request because the profile is read before it. The config holds its
        // view under a key this test need not know, so the first entry is taken. The lambda
        // returns a copy, as the parsed body is gone once the statement ends.
        return server.requests().last().json()["config"].begin()->at("owner_id");
    };
    start(ana());
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(save(), 1);  // the profile is read again, its id kept

    shared::rootPersistentController().addNewEvent(shared::EventViewModel("organizationChanged"));
    testing_support::flushEvents();
    // Two saves have used up ids 1 and 2, with 1 kept as the owner. Once the owner is forgotten,
    // the third read gives 3 and that is sent. A result of 1 would mean that the old owner was
    // still in use.
    EXPECT_EQ(save(), 3);

    shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
    ASSERT_TRUE(processEventsUntil([&] { return popupButton("confirmButton") != nullptr; }));
    press(popupButton("confirmButton"));
    ASSERT_TRUE(processEventsUntil([&] { return journal->contains("signIn ana@example.test acme"); }));
    // The fourth profile read gives 4. A 3 here would mean that the owner from before the sign-out
    // had survived it.
    EXPECT_EQ(save(), 4);
}

// What the relationship manager's syncs leave for user 42: contacts, tags,
// the profile, notifications, templates, and the tutorial state.
void fillRelationshipStore(const std::shared_ptr<store::Store>& db) {
    using namespace data;
    using testing_support::await;
    // Leaves one row in each of the six boxes, so relationshipRows gives 1 six times afterwards.
    // It expects empty boxes if those numbers are to hold.
    data::ContactBox contact;
    contact.contactId = 5;
    contact.userId = QStringLiteral("42");
    contact.firstName = QStringLiteral("Mara");
    await(store::Box<ContactBox>(db, contactBoxSchema()).put(contact));
    await(TagLocalSourceImpl(db).insertTags({{1, QStringLiteral("Family")}}));
    AppUserBox user;
    user.userId = QStringLiteral("42");
    user.jobTitle = QStringLiteral("Head of partnerships");
    await(AppUserLocalSourceImpl(db).saveAppUser(user));
    await(NotificationLocalSourceImpl(db).insertNotifications(
        {{3, QStringLiteral("42"), QStringLiteral("Call Mara"), std::nullopt, false, common::DateTime::now(),
          std::nullopt, std::nullopt}}));
    await(TemplatesLocalSourceImpl(db).addTemplate(
        {7, QStringLiteral("Mine"), std::nullopt, std::nullopt, std::nullopt}));
    await(SettingsLocaleSourceImpl(db).setTutorialPassed({QStringLiteral("42"), true, true, false, false}));
    await(db->read([](store::Transaction&) {}));  // the tags' write, which is not waited for
}

// The rows left in each box: contacts, tags, profile, notifications,
// templates, tutorial state.
QList<qint64> relationshipRows(const std::shared_ptr<store::Store>& db) {
    using namespace data;
    return testing_support::await(db->read([](store::Transaction& tx) {
        // The order is the one the expected lists are written in. The tutorial state comes last,
        // which is why the list for a cleared store is five zeros and a 1.
        return QList<qint64>{tx.count(contactBoxSchema().spec()),  tx.count(tagBoxSchema().spec()),
                             tx.count(appUserBoxSchema().spec()),  tx.count(notificationBoxSchema().spec()),
                             tx.count(templateBoxSchema().spec()), tx.count(onboardingStateBoxSchema().spec())};
    }));
}

QCoro::Task<> countedRelationshipClear(common::ServiceLocator& locator, QString directory, int* finished) {
    // The directory is passed by value into this coroutine, so the test can point its own variable
    // elsewhere while a clearing still runs. The locator and the counter are only referred to and
    // have to outlive the task.
    co_await di::clearRelationshipStore(locator, std::move(directory));
    // Reached only when the clearing has ended without an exception, so a test waiting on the
    // counter knows the work is done and not merely begun.
    ++*finished;
}

// The relationship store holds the last user's contacts, tags, templates and
// profile: the next user of the machine must not see them. Only the tutorial
// state, kept by user id, stays.
TEST_F(EntryAppTest, SignOutAndAChangeOfOrganisationEmptyTheRelationshipStore) {
    QTemporaryDir dir;
    // The parent directory does not exist either, so a check on it shows whether anything at all
    // was made along the path.
    const QString never = dir.filePath(QStringLiteral("never/obx-networking_app2"));
    const QString earlier = dir.filePath(QStringLiteral("earlier/obx-networking_app2"));
    const QList<qint64> full{1, 1, 1, 1, 1, 1};
    const QList<qint64> tutorialOnly{0, 0, 0, 0, 0, 1};
    {
        // A store of an earlier run, not opened in this one.
        auto db = testing_support::await(data::DataModule::asyncCreateStore(earlier));
        fillRelationshipStore(db);
        // Makes sure there is something to lose before the clearing is tried. The handle is
        // dropped at the end of this block, before the clearing has to open the same directory
        // itself.
        ASSERT_EQ(relationshipRows(db), full);
    }
    int started = 0;
    int finished = 0;
    // Captured by reference below, so assigning to it between two events chooses the store that
    // the next clearing is given.
    QString directory = never;
    services.clearRelationshipStore = [&](common::ServiceLocator& l) {
        // Counts calls as they come in, while finished counts those that completed. Comparing them
        // at the end shows that no clearing was started twice for one event.
        ++started;
        return countedRelationshipClear(l, directory, &finished);
    };
    start(ana());

    // Neither opened nor ever made: nothing is made.
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("organizationChanged"));
    ASSERT_TRUE(processEventsUntil([&] { return finished == 1; }));
    EXPECT_FALSE(QDir(QFileInfo(never).path()).exists());

    directory = earlier;
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("organizationChanged"));
    ASSERT_TRUE(processEventsUntil([&] { return finished == 2; }));
    // Opens the store again to count what is on disk. Contacts, tags, profile, notifications and
    // templates are gone, and the tutorial row is still there.
    EXPECT_EQ(relationshipRows(testing_support::await(data::DataModule::asyncCreateStore(earlier))), tutorialOnly);

    // Opened in this run: the registered store is emptied, and each of its
    // watchers sees one empty list.
    testing_support::await(di::initDi(locator, dir.filePath(QStringLiteral("opened/obx-networking_app2"))));
    const auto db = locator.get<store::Store>(data::kNetworkingAppStore);
    fillRelationshipStore(db);
    QList<qsizetype> tags;
    QList<qsizetype> notifications;
    QList<bool> users;
    // The sources are temporaries, but the subscriptions outlast them and stay in named variables
    // until the test ends.
    auto tagWatch =
        data::TagLocalSourceImpl(db).streamTags().listen([&](const QList<data::TagBox>& list) { tags << list.size(); });
    auto notificationWatch =
        data::NotificationLocalSourceImpl(db)
            .streamNotifications(QStringLiteral("42"))
            .listen([&](const QList<data::NotificationBox>& list) { notifications << list.size(); });
    auto userWatch = data::AppUserLocalSourceImpl(db).streamAppUser().listen(
        [&](const std::optional<data::AppUserBox>& user) { users << user.has_value(); });
    // Each watcher must have had its first value, the filled state, before the sign-out. Otherwise
    // a clearing could overtake it and the lists would not begin with 1, 1 and true.
    ASSERT_TRUE(processEventsUntil([&] { return !tags.isEmpty() && !notifications.isEmpty() && !users.isEmpty(); }));

    shared::rootPersistentController().addNewEvent(shared::EventViewModel("logout"));
    ASSERT_TRUE(processEventsUntil([&] { return popupButton("confirmButton") != nullptr; }));
    press(popupButton("confirmButton"));
    ASSERT_TRUE(processEventsUntil([&] { return finished == 3; }));
    EXPECT_EQ(relationshipRows(db), tutorialOnly);
    // Two entries each are the filled state and the emptied one. The flush that follows would
    // bring out a third if a box were reported twice.
    ASSERT_TRUE(processEventsUntil([&] { return tags.size() == 2 && notifications.size() == 2 && users.size() == 2; }));
    testing_support::flushEvents();
    EXPECT_EQ(tags, (QList<qsizetype>{1, 0}));
    EXPECT_EQ(notifications, (QList<qsizetype>{1, 0}));
    EXPECT_EQ(users, (QList<bool>{true, false}));
    // One clearing for each of the three moments.
    EXPECT_EQ(started, 3);
}

// The check depends on the time away and on whether an update is already running, not on a user,
// so the root starts without one.
TEST_F(EntryAppTest, ComingBackAfterFiveMinutesAwayChecksForUpdates) {
    start(std::nullopt);
    struct Case {
        int awaySeconds;
        bool busy;
        bool checks;
    };
    // 299 seconds is one short of the limit, 300 is exactly on it and counts, and an hour away
    // still starts no check while an update is busy.
    for (const Case c : {Case{299, false, false}, Case{300, false, true}, Case{3600, true, false}}) {
        SCOPED_TRACE(c.awaySeconds);
        journal->clear();
        updateBusy = c.busy;
        app->onLifecycle(Qt::ApplicationInactive);
        clock = clock.addSecs(10);
        app->onLifecycle(Qt::ApplicationHidden);  // the first moment away counts
        // Takes off the 10 seconds already passed, so the whole absence is awaySeconds. In the
        // case of 300, counting from the hidden state would give only 290 and no check.
        clock = clock.addSecs(c.awaySeconds - 10);
        app->onLifecycle(Qt::ApplicationActive);
        EXPECT_EQ(journal->contains("checkForUpdate"), c.checks);
    }
    // Becoming active a second time in a row has no absence before it, so the moment noted for the
    // last one must have been forgotten on return.
    journal->clear();
    app->onLifecycle(Qt::ApplicationActive);
    EXPECT_FALSE(journal->contains("checkForUpdate")) << "resumed without being away";
}

}  // namespace
