// The application launcher: the tile table, the guard against opening two
// modules at once, the 10 s mark and the 50 ms hand-off on hand-driven timers.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include "conversation/list/conversations_controller.h"
#include "presentation/home/app_launcher.h"
#include "presentation/home/super_home_page.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/patterns/pending_ids_constants.h"
#include "shared/widgets/bars/filter_tab_bar_widget.h"
#include "shared/widgets/bars/swipe_pages.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"
#include "startup_fakes.h"
#include "testing/layout_checks.h"

namespace presentation_tests {
namespace {

using presentation::AppLauncher;
using presentation::AppSection;
using presentation::AppViewItem;
using presentation::IncludedAppType;
using presentation::SuperHomePage;
using presentation::SuperHomePageArgs;
using shared::AppIcons;
using Type = common::ApplicationType;

// Timers that fire when the test says so.
class ManualTimers {
public:
    // One requested timer, shared between the list in ManualTimers and the Timer handle given to
    // the launcher, so a cancel through the handle is seen by fire() and live().
    struct Entry {
        std::chrono::milliseconds wait;
        std::function<void()> fire;
        // Goes from true to false once, on cancel or on firing, and is never set back; a launcher
        // that needs the timer again gets a new entry.
        bool live = true;
    };
    // The handle the launcher holds. Dropping it without calling cancel() leaves the entry live,
    // so a test still counts and can still fire it.
    class Timer : public presentation::LauncherTimer {
    public:
        explicit Timer(std::shared_ptr<Entry> e) : m_entry(std::move(e)) {}
        void cancel() override { m_entry->live = false; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    // The returned function keeps a pointer to this object, so the ManualTimers must outlive
    // whatever may still ask for a timer. The wait is recorded for matching and no clock runs.
    presentation::LauncherTimerSource source() {
        return [this](std::chrono::milliseconds wait, std::function<void()> fire) {
            auto e = std::make_shared<Entry>(Entry{wait, std::move(fire)});
            m_entries.push_back(e);
            return std::make_unique<Timer>(e);
        };
    }
    // Fires every live timer of `wait`; returns how many fired.
    int fire(std::chrono::milliseconds wait) {
        int fired = 0;
        // Works on a copy because a callback may start another timer, and the push_back would
        // invalidate the iterators of the running loop. The copy holds the same shared entries, so
        // a timer cancelled by an earlier callback is skipped, while one started by a callback
        // waits for the next fire() call.
        const auto entries = m_entries;
        for (const auto& e : entries)
            if (e->live && e->wait == wait) {
                // Cleared before the callback runs, so code inside it sees this timer as spent and
                // a nested fire() can't run it twice.
                e->live = false;
                e->fire();
                ++fired;
            }
        return fired;
    }
    // Counts the timers of this exact wait that have neither fired nor been cancelled; tests use
    // it to prove that a timer was never started or was stopped.
    int live(std::chrono::milliseconds wait) const {
        int n = 0;
        for (const auto& e : m_entries) n += e->live && e->wait == wait;
        return n;
    }

private:
    // Entries stay here after they fire or are cancelled, in the order they were requested; the
    // live flag alone tells them apart.
    std::vector<std::shared_ptr<Entry>> m_entries;
};

// Gives each test a launcher whose effects can be read back: host callbacks land in `actions`,
// app-wide events in `posted`, and time moves through `timers`. The signed-in user, biometric
// device and timer source are set before the launcher is built.
class LauncherTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        device = std::make_shared<FakeDevice>();
        presentation::LocalAuthentication::setInstance(device);
        AppLauncher::setTimerSource(timers.source());
        // Someone has to be signed in for the networking tile to post its event; without a user it
        // leads to the sign-in page instead.
        users->currentUser.set(user(7, QStringLiteral("sso-7")));
        // Records the name of every event the root controller announces while the subscription is
        // held, including those a test adds itself, so `posted` is not limited to the launcher's
        // events.
        events = shared::rootPersistentController().events().listen(
            [this](const shared::EventViewModel& e) { posted << e.name; });
        // Chat, agents and tasks open through these callbacks and not through an event, which is
        // why tests check `actions` for them and `posted` for modules.
        launcher = std::make_unique<AppLauncher>(AppLauncher::Host{.openChat = [this] { actions << "chat"; },
                                                                   .openAgents = [this] { actions << "agents"; },
                                                                   .openTasks = [this] { actions << "tasks"; }});
    }
    // Undoes SetUp from the outside in. The snack bar goes while its window still exists, and the
    // shared singletons are emptied so that no pending id or fake device reaches the next test in
    // the same process.
    void TearDown() override {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        // The navigator is a child of m_window and dies with it, so the router has to let go of
        // the pointer first.
        shared::AppRouter::setNavigator(nullptr);
        m_window.reset();
        launcher.reset();
        // Replaces the subscription with an empty one before the base teardown, as its listener
        // captures this fixture.
        events = {};
        shared::rootPersistentController().pendingIds.clear();
        presentation::LocalAuthentication::setInstance(nullptr);
        StartupFixture::TearDown();
    }

    void setApps(QList<ApplicationEntity> apps) { users->applications.assignAll(std::move(apps)); }
    // Builds on the fixture's app() and overrides the name and the mobile flag. Passing false for
    // `mobile` is how a test makes an application that the tile list must leave out.
    static ApplicationEntity named(Type type, const char* name, bool mobile = true) {
        ApplicationEntity a = app(type);
        a.name = QString::fromUtf8(name);
        a.showOnMobile = mobile;
        return a;
    }
    // Returns a copy of the first tile of this kind from a freshly built list, so its badge is the
    // one at the time of the call. Call it again after changing the unread summary; an older copy
    // won't follow.
    AppViewItem tileOf(IncludedAppType kind) {
        for (const auto& t : launcher->userAppItems())
            if (t.app == kind) return t;
        // An exception rather than a default tile, so a test that asks for a tile it never set up
        // fails here and not later in a misleading check.
        throw std::runtime_error("no such tile");
    }
    // Makes a shown window with a navigator filling it and registers that navigator with the
    // router. The navigator is owned by the window, so replacing m_window also destroys the
    // navigator and the pages under it.
    void openWindow() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 700);
        auto* navigator = new shared::Navigator(m_window.get());
        navigator->setGeometry(0, 0, 400, 700);
        m_window->show();
        shared::AppRouter::setNavigator(navigator);
    }
    // Gives an empty string when no bar is up or the bar has no card, so a comparison with the
    // expected text fails plainly instead of crashing.
    static QString snackBarText() {
        auto* bar = shared::TopSnackBar::current();
        return bar && bar->card() ? bar->card()->message() : QString();
    }
    // Lets the gate and the app-wide list's one-tick changes run.
    void settle() { testing_support::flushEvents(); }

    std::unique_ptr<QWidget> m_window;
    // Declared before `launcher`, so it is destroyed after it and timer handles never outlive the
    // source they came from.
    ManualTimers timers;
    std::shared_ptr<FakeDevice> device;
    std::unique_ptr<AppLauncher> launcher;
    common::Subscription events;
    QStringList posted;
    QStringList actions;
};

TEST_F(LauncherTest, EveryApplicationTypeHasItsTile) {
    struct Row {
        Type type;
        IncludedAppType app;
        AppSection section;
        shared::IconBuilder icon;
        QRgb color;
        // nullopt means the tile has no description key at all, as opposed to an empty key.
        std::optional<QString> description;
        bool white;
    };
    // One row for each type checked. The kind alone doesn't decide the section: `unavailable`
    // appears under both `more` and `notSetUp`. Two types may also share a tile, as crm and
    // crmFinance do, so a kind can't be mapped back to a single type.
    const Row table[] = {
        {Type::networking, IncludedAppType::networking, AppSection::pinned, AppIcons::tileNetworking, 0xFF0F766E,
         "app_desc_networking", false},
        {Type::squad, IncludedAppType::ai, AppSection::pinned, AppIcons::tileSquad, 0xFF111827, "app_desc_squad",
         false},
        {Type::crm, IncludedAppType::crm, AppSection::pinned, AppIcons::tileCrm, 0xFF94A3F8, "app_desc_crm", true},
        {Type::crmFinance, IncludedAppType::crm, AppSection::pinned, AppIcons::tileCrm, 0xFF94A3F8, "app_desc_crm",
         true},
        {Type::chat, IncludedAppType::chat, AppSection::pinned, AppIcons::tileChat, 0xFFE6F2F0, "app_desc_chat", false},
        {Type::hrm, IncludedAppType::unavailable, AppSection::more, AppIcons::tileHrm, 0xFFB7AED9, "app_desc_hrm",
         false},
        {Type::cms, IncludedAppType::unavailable, AppSection::more, AppIcons::tileCms, 0xFF8BD8E8, "app_desc_cms",
         false},
        {Type::dms, IncludedAppType::unavailable, AppSection::more, AppIcons::tileDms, 0xFFE8BD8C, "app_desc_dms",
         false},
        {Type::tarvikDesigner, IncludedAppType::unavailable, AppSection::notSetUp, AppIcons::tileAiFactory, 0xFFF1F5F9,
         "app_desc_ai_factory", false},
        // The tasks are part of the workspace: set up, and they open.
        {Type::tms, IncludedAppType::tasks, AppSection::pinned, AppIcons::navTasks, 0xFF60A5FA, "app_desc_tms", true},
        {Type::planningDashboard, IncludedAppType::unavailable, AppSection::notSetUp, AppIcons::tileCalendar,
         0xFFF1F5F9, std::nullopt, false},
        {Type::ecommerce, IncludedAppType::unavailable, AppSection::notSetUp, AppIcons::tileDefault, 0xFFF1F5F9,
         std::nullopt, false},
        {Type::unknown, IncludedAppType::unavailable, AppSection::notSetUp, AppIcons::tileDefault, 0xFFF1F5F9,
         std::nullopt, false},
    };
    for (const Row& r : table) {
        // Names the type in failure output, since all rows share the same expectations below.
        SCOPED_TRACE(common::applicationTypeValue(r.type).toStdString());
        const AppViewItem t = presentation::appViewItemOf(named(r.type, "Their own name"));
        // The title comes from the application's own name and not from its type, which is why
        // every row can use the same one.
        EXPECT_EQ(t.title, "Their own name");
        EXPECT_EQ(t.app, r.app);
        EXPECT_EQ(t.section, r.section);
        EXPECT_EQ(t.icon, r.icon);
        EXPECT_EQ(t.color.rgba(), r.color);
        EXPECT_EQ(t.descriptionKey, r.description);
        EXPECT_EQ(t.iconWhite, r.white);
        // The conversion itself never fills the badge; the unread count is added when the launcher
        // builds the user's list.
        EXPECT_EQ(t.badgeCount, 0);
    }
    // Mail is not backed by an application entity, so its tile has its own builder and is checked
    // apart from the table.
    const AppViewItem mail = presentation::mailAppItem();
    EXPECT_EQ(mail.title, "mail");
    EXPECT_EQ(mail.app, IncludedAppType::mail);
    EXPECT_EQ(mail.section, AppSection::pinned);
    EXPECT_EQ(mail.icon, &AppIcons::mailIcon);
    EXPECT_EQ(mail.color.rgba(), 0xFF3B82F6u);
    EXPECT_TRUE(mail.iconWhite);
}

TEST_F(LauncherTest, TheUsersTilesLeaveOutHiddenAppsAndEndWithMail) {
    // With no applications at all the list is not empty: the mail tile is added regardless.
    setApps({});
    ASSERT_EQ(launcher->userAppItems().size(), 1);
    EXPECT_EQ(launcher->userAppItems().first().app, IncludedAppType::mail);

    // "People" is not shown on mobile and drops out, while the others keep their given order, so
    // the expected list is chat, crm and then mail.
    setApps({named(Type::chat, "Chat"), named(Type::hrm, "People", false), named(Type::crm, "Sales")});
    QList<IncludedAppType> kinds;
    for (const auto& t : launcher->userAppItems()) kinds << t.app;
    EXPECT_EQ(kinds, (QList<IncludedAppType>{IncludedAppType::chat, IncludedAppType::crm, IncludedAppType::mail}));
    // The chat badge: 0 before the unread summary, then conversations and meetings together.
    EXPECT_EQ(tileOf(IncludedAppType::chat).badgeCount, 0);
    // 3 unread conversations in the total plus 2 in meetings must give a badge of 5, which shows
    // that `total` doesn't already include the meetings.
    conversation::ConversationsController::unreadSummary().set(conversation_domain::UnreadSummaryEntity{
        .total = {.unreadConversations = 3}, .meetings = {.unreadConversations = 2}});
    EXPECT_EQ(tileOf(IncludedAppType::chat).badgeCount, 5);
}

TEST_F(LauncherTest, AModuleTileIsMarkedPostsItsEventAndIsHandedOff) {
    setApps({named(Type::crm, "Sales"), named(Type::networking, "People")});
    const AppViewItem crm = tileOf(IncludedAppType::crm);
    launcher->openApp(crm);
    // The mark is set inside openApp(), before the event loop turns, so a second tap in the same
    // tick is already refused. The event itself goes out later, hence settle() before `posted` is
    // read.
    EXPECT_EQ(launcher->openingApp.value(), IncludedAppType::crm);
    EXPECT_TRUE(launcher->isOpeningApp(crm));
    EXPECT_FALSE(launcher->isOpeningApp(tileOf(IncludedAppType::mail)));
    settle();
    EXPECT_EQ(posted, QStringList{"openCrm"});
    // Within the 50 ms the mail tile is refused.
    launcher->openApp(tileOf(IncludedAppType::mail));
    settle();
    // settle() ran first, so an event from the refused tap would have arrived by now; the list
    // still holds just the first one.
    EXPECT_EQ(posted, QStringList{"openCrm"});
    // Exactly one hand-off timer proves that the refused mail tap started none of its own.
    EXPECT_EQ(timers.fire(AppLauncher::kHandOff), 1);
    EXPECT_EQ(launcher->openingApp.value(), std::nullopt);
    // The hand-off also cancels the long mark timer. If that stayed live, it could later clear the
    // mark of a module opened in the meantime.
    EXPECT_EQ(timers.live(AppLauncher::kMarkTimeout), 0);

    // The relationship manager without anyone signed in opens the sign-in page and still hands off.
    int signIns = 0;
    presentation::startupNavigation().openSignInPage = [&signIns] { ++signIns; };
    users->currentUser.set(std::nullopt);
    launcher->openApp(tileOf(IncludedAppType::networking));
    settle();
    EXPECT_EQ(signIns, 1);
    // Still the single event from before: the sign-in page takes the place of the networking event
    // and doesn't come in addition to it.
    EXPECT_EQ(posted, QStringList{"openCrm"});
    EXPECT_EQ(timers.fire(AppLauncher::kHandOff), 1);
    EXPECT_EQ(launcher->openingApp.value(), std::nullopt);
}

TEST_F(LauncherTest, AnOpeningModuleFromElsewhereBlocksEveryTile) {
    setApps({named(Type::chat, "Chat"), named(Type::squad, "Agents"), named(Type::crm, "Sales"),
             named(Type::hrm, "People")});
    // Stands for a module being opened by some other part of the program: the shared pending id is
    // set while this launcher's own mark stays empty.
    shared::rootPersistentController().addPendingIds({shared::PendingIdsConstants::openApp("openMail")});
    settle();
    EXPECT_TRUE(launcher->isAnyAppOpening());
    // The tag inside the pending id is matched to a tile, so "openMail" shows as opening on the
    // mail tile although this launcher never opened it.
    EXPECT_TRUE(launcher->isOpeningApp(tileOf(IncludedAppType::mail)));
    // The list covers both ways of opening, host callbacks (chat, agents) and events (crm), so the
    // guard is shown to come before either.
    for (const AppViewItem& t : launcher->userAppItems()) launcher->openApp(t);
    settle();
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(launcher->openingApp.value(), std::nullopt);
    EXPECT_TRUE(shared::TopSnackBar::current() == nullptr);

    // Removing the id alone lifts the block; no launcher timer is involved, since none of the
    // refused taps set a mark.
    shared::rootPersistentController().removePendingIds({shared::PendingIdsConstants::openApp("openMail")});
    settle();
    launcher->openApp(tileOf(IncludedAppType::chat));
    launcher->openApp(tileOf(IncludedAppType::ai));
    // Read without settle(), as the host callbacks run directly inside openApp(). They leave no
    // mark either, otherwise the agents tap right after the chat one would have been refused.
    EXPECT_EQ(actions, (QStringList{"chat", "agents"}));
    for (const auto kind : {IncludedAppType::chat, IncludedAppType::ai})
        EXPECT_FALSE(launcher->isOpeningApp(tileOf(kind)));
}

// The module registry the entry sets belongs to its wiring: a fresh locator
// has none, and every tag is answered again.
TEST_F(LauncherTest, AFreshWiringHasNoModuleRegistry) {
    // The predicate decides for each tag, so with "openCrm" as the sole match "openHrm" is turned
    // down until the locator is reset.
    AppLauncher::setModuleHandles([](const QString& tag) { return tag == QLatin1String("openCrm"); });
    EXPECT_FALSE(AppLauncher::moduleHandles(QStringLiteral("openHrm")));
    common::ServiceLocator::instance().reset();
    EXPECT_TRUE(AppLauncher::moduleHandles(QStringLiteral("openHrm")));
}

TEST_F(LauncherTest, UnavailableAndMissingModulesSayComingSoonAndMarkNothing) {
    openWindow();
    setApps({named(Type::hrm, "People"), named(Type::tms, "Tasks"), named(Type::crm, "Sales")});
    // This build has modules for the CRM and HR; HR opens only through its
    // app-wide event, never from its tile.
    AppLauncher::setModuleHandles(
        [](const QString& tag) { return tag == QLatin1String("openCrm") || tag == QLatin1String("openHrm"); });
    // Two different reasons lead to the same message here: the HR tile is `unavailable` even
    // though its tag is handled, and mail is a real kind whose tag the registry doesn't know. CRM
    // and tasks do open and are tested below.
    for (const auto& t : launcher->userAppItems()) {
        if (t.app == IncludedAppType::crm || t.app == IncludedAppType::tasks) continue;
        SCOPED_TRACE(t.title.toStdString());
        // Takes away the bar left by the previous tile, so the text read below can only come from
        // this one.
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        launcher->openApp(t);
        settle();
        EXPECT_EQ(snackBarText(), shared::tr("coming_soon"));
        // No mark may be left behind, or the next tile in the loop would be refused silently
        // instead of showing its message.
        EXPECT_EQ(launcher->openingApp.value(), std::nullopt);
        EXPECT_FALSE(launcher->isOpeningApp(t));
    }
    EXPECT_TRUE(posted.isEmpty());
    // The tasks tile opens the workspace's own tasks, with no module to wait for.
    launcher->openApp(tileOf(IncludedAppType::tasks));
    settle();
    EXPECT_EQ(actions, QStringList{"tasks"});
    EXPECT_TRUE(posted.isEmpty());
    // Comes last on purpose: its event also proves that neither the refused tiles nor the tasks
    // tile left a mark that blocks a later opening.
    launcher->openApp(tileOf(IncludedAppType::crm));
    settle();
    EXPECT_EQ(posted, QStringList{"openCrm"});
}

TEST_F(LauncherTest, ARefusedGateKeepsTheMarkUntilTenSeconds) {
    setApps({named(Type::crm, "Sales")});
    // The gate needs the biometric check switched on and required, and a device that answers no;
    // the launcher then asks the device before it posts anything.
    m_world.biometricEnabled = true;
    entry->biometricRequired.set(true);
    device->answer = false;
    launcher->openApp(tileOf(IncludedAppType::crm));
    // The prompt comes up asynchronously, so wait for it first. Checking at once would find
    // nothing posted merely because the gate hadn't run yet.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return device->prompts > 0; }));
    settle();
    EXPECT_TRUE(posted.isEmpty());
    // The hand-off timer belongs to a gate that was passed. After a refusal just the long mark
    // timer is left to release the launcher.
    EXPECT_EQ(timers.live(AppLauncher::kHandOff), 0);
    launcher->openApp(tileOf(IncludedAppType::mail));
    // The mail tap is refused and the mark still names crm, so a refused gate blocks the other
    // tiles until the timeout fires.
    EXPECT_EQ(launcher->openingApp.value(), IncludedAppType::crm);
    EXPECT_EQ(timers.fire(AppLauncher::kMarkTimeout), 1);
    EXPECT_EQ(launcher->openingApp.value(), std::nullopt);
    EXPECT_FALSE(launcher->isAnyAppOpening());
}

// Adds a real applications page in a window to the launcher fixture, for clicking, swiping and
// measuring either form of it.
class AppsPageTest : public LauncherTest {
protected:
    void TearDown() override {
        // Must run before the base teardown. The page is a child of the navigator, so destroying
        // the window first would already delete it and leave this pointer dangling. Deleting null
        // is harmless for tests that open no page.
        delete m_apps;
        LauncherTest::TearDown();
    }
    // Opens a new window of the given width with the page filling it, and flushes events so that
    // the layout has run before a test measures anything. The pointer is valid until the page is
    // deleted or the window is replaced, so a second call in one test needs the earlier page
    // deleted first.
    SuperHomePage* openApps(SuperHomePageArgs args, int width) {
        shared::ThinScrollBarStyle::install();  // as the program's start-up does
        openWindow();
        m_window->resize(width, 760);
        shared::AppRouter::navigator()->setGeometry(0, 0, width, 760);
        m_apps = new SuperHomePage(std::move(args), shared::AppRouter::navigator());
        m_apps->setGeometry(0, 0, width, 760);
        m_apps->show();
        testing_support::flushEvents();
        return m_apps;
    }
    static QStringList titles(const QList<presentation::AppItemWidget*>& rows) {
        QStringList out;
        for (auto* r : rows) out << r->item().title;
        return out;
    }
    // Does nothing unless QUORVEL_SCREENSHOTS names a folder, which is created if needed. It is an
    // aid for looking at the result and checks nothing.
    void saveShot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        m_window->grab().save(QDir(dir).filePath(name + ".png"));
    }
    // Deleted by hand although the navigator is its Qt parent; whoever deletes it mid-test must
    // set it back to null, as TearDown deletes it again.
    SuperHomePage* m_apps = nullptr;
};

TEST_F(AppsPageTest, PhoneTabsCountSectionsAndSwipe) {
    setApps({named(Type::chat, "Chat")});
    SuperHomePage* page = openApps({.pushed = true}, 420);
    // Chat and mail are both pinned, so they count once in the first tab, which lists all tiles,
    // and once in the pinned tab. The last two sections have nothing.
    const int counts[] = {2, 2, 0, 0};
    for (int i = 0; i < SuperHomePage::kTabs; ++i) EXPECT_EQ(page->tab(i)->count(), counts[i]) << i;
    EXPECT_EQ(titles(page->rows(0)), (QStringList{"Chat", "mail"}));
    // A row spans its card, its chevron at the card's right edge.
    for (auto* row : page->rows(0))
        EXPECT_EQ(row->width(), row->parentWidget()->width() - 2) << row->item().title.toStdString();
    for (int i : {2, 3}) {
        EXPECT_TRUE(page->rows(i).isEmpty());
        EXPECT_TRUE(page->tabScroll(i)->widget()->findChild<shared::EmptyDataWidget*>()) << i;
    }
    saveShot("apps_page_phone");
    // Tapping a tab and swiping: the counts stay.
    QTest::mouseClick(page->tab(2), Qt::LeftButton);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->currentTab() == 2; }));
    QWidget* surface = page->tabScroll(2)->viewport();
    // A drag of 240 px to the right with 10 px of vertical drift reads as a swipe back, from tab 2
    // to tab 1, and not as a scroll.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, 80));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(300, 90));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->currentTab() == 1; }));
    for (int i = 0; i < SuperHomePage::kTabs; ++i) EXPECT_EQ(page->tab(i)->count(), counts[i]) << i;
    // The chat badge only above 0.
    EXPECT_EQ(page->rows(1).first()->item().badgeCount, 0);
    conversation::ConversationsController::unreadSummary().set(
        conversation_domain::UnreadSummaryEntity{.total = {.unreadConversations = 4}});
    // Fetches the row again on each turn of the wait, so the check holds even if the page rebuilds
    // its rows when the summary changes.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->rows(1).first()->item().badgeCount == 4; }));
    // The summary is static and shared by the whole process, so it is put back to "not loaded".
    conversation::ConversationsController::unreadSummary().set(std::nullopt);
    // A pull starts a profile sync and ends at once.
    const qsizetype syncs = m_world.journal.calls.filter("syncCurrentUser").size();
    QWidget* viewport = page->tabScroll(1)->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 20));
    // Four moves take the pointer from y = 20 to 60, 100, 140 and 180, a pull of 160 px in steps
    // as a finger would make it. Each event reports the left button as held and no button as
    // changed, which is how Qt describes a move during a drag.
    for (int step = 1; step <= 4; ++step) {
        const QPointF at(100, 20 + 40 * step);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 180));
    // Compares with the count taken before the pull, because the profile may have been synced
    // earlier in the test.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return m_world.journal.calls.filter("syncCurrentUser").size() > syncs; }));
    EXPECT_NE(page->refresher(1)->headerStatus(), shared::RefreshStatus::refreshing);
}

TEST_F(AppsPageTest, AnOpeningModuleShowsItsSpinnerOnBothForms) {
    setApps({named(Type::crm, "Sales"), named(Type::tms, "Tasks")});
    SuperHomePage* phone = openApps({.pushed = true}, 420);
    // The row is found by its kind and not by position, so the test doesn't depend on the order of
    // the tiles.
    presentation::AppItemWidget* sales = nullptr;
    for (auto* r : phone->rows(0))
        if (r->item().app == IncludedAppType::crm) sales = r;
    ASSERT_TRUE(sales);
    QTest::mouseClick(sales, Qt::LeftButton);
    // Looks the row up anew on every turn instead of reusing `sales`, which would dangle if the
    // page rebuilt its rows when the mark was set.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        for (auto* r : phone->rows(0))
            if (r->item().app == IncludedAppType::crm) return r->isOpening();
        return false;
    }));
    settle();
    EXPECT_EQ(posted, QStringList{"openCrm"});
    // The spinner is sure to be in the picture: the timers are hand-driven and nothing has fired
    // the one that would clear the mark.
    saveShot("apps_page_phone_opening");
}

// A reload of the applications that brings the same tiles keeps the cards a
// person may be pointing at; one that changes them lays them out anew.
TEST_F(AppsPageTest, ADesktopReloadKeepsTheCardsWhenTheTilesStay) {
    setApps({named(Type::chat, "Chat"), named(Type::crm, "Sales")});
    SuperHomePage* page = openApps({.desktop = true}, 1100);
    presentation::DesktopAppsView* view = page->desktopView();
    ASSERT_TRUE(view);
    // A QPointer turns null when its widget is destroyed, which is how the test tells a kept card
    // from a new one with the same content.
    QList<QPointer<QWidget>> before;
    for (QWidget* card : view->cards()) before << card;
    ASSERT_EQ(before.size(), 3);
    // Plays a reload as the page sees it: the pending id appears, equal applications are assigned,
    // and the id goes away. Flushing after each half gives the view the chance to react to both
    // states.
    users->addPendingIds({QStringLiteral("getApps")});
    testing_support::flushEvents();
    setApps({named(Type::chat, "Chat"), named(Type::crm, "Sales")});
    users->removePendingIds({QStringLiteral("getApps")});
    testing_support::flushEvents();
    for (const QPointer<QWidget>& card : before) {
        ASSERT_TRUE(card) << "a card was laid out anew";
        EXPECT_TRUE(view->cards().contains(card.data()));
    }
    // Sales is replaced by People while the number of tiles stays at three, so a view that
    // compared just the count would miss the change.
    setApps({named(Type::chat, "Chat"), named(Type::hrm, "People")});
    testing_support::flushEvents();
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("appCard_People")));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("appCard_Sales")));
}

TEST_F(AppsPageTest, DesktopGridFiltersAndWorkspace) {
    struct Width {
        int width;
        int columns;
    };
    // Pairs on either side of each step: the second column starts at 472 and the third at 714, 242
    // px apart. At that pace 5000 would give far more than six columns, so the last entry checks
    // the upper limit.
    const Width widths[] = {{471, 1}, {472, 2}, {713, 2}, {714, 3}, {5000, 6}};
    for (const Width& w : widths) EXPECT_EQ(presentation::DesktopAppsView::columnsFor(w.width), w.columns) << w.width;

    m_world.organization = CurrentOrganization{QStringLiteral("acme"), std::nullopt};
    setApps({named(Type::chat, "Chat"), named(Type::crm, "Sales"), named(Type::hrm, "People"),
             named(Type::tarvikDesigner, "Factory")});
    int chats = 0;
    SuperHomePage* page = openApps({.onOpenChat = [&] { ++chats; }, .desktop = true}, 1100);
    presentation::DesktopAppsView* view = page->desktopView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return view->workspaceLine()->isVisible(); }));
    EXPECT_EQ(view->workspaceLine()->text(), shared::tr("workspace_name", {"acme"}));
    // The four applications plus the mail tile.
    EXPECT_EQ(view->cards().size(), 5);
    // The column takes the pane's width (1100 less the margins, under the
    // maximum of 1060): the grid has four columns of cards that fill it.
    testing_support::flushEvents();
    const QList<QWidget*> cards = view->cards();
    const int columnWidth = cards.first()->parentWidget()->width();
    // A lower bound, since the scroll bar may or may not take its extent: 1100 - 64 leaves 1036 at
    // most to expect, less the bar.
    EXPECT_GE(columnWidth, 1100 - 64 - shared::ThinScrollBarStyle::kExtent);
    ASSERT_EQ(presentation::DesktopAppsView::columnsFor(columnWidth), 4);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Four cards share the width left by three gaps of 12. At a column width of 1036 that is
        // (1036 - 36) / 4 = 250; the tolerance of 1 allows for rounding to whole pixels.
        EXPECT_NEAR(cards[i]->width(), (columnWidth - 3 * 12) / 4.0, 1);
        EXPECT_EQ(cards[i]->y(), 0) << "one row";
    }
    saveShot("apps_page_desktop");
    // The filter keeps its counts and shows one group.
    QTest::mouseClick(view->filterTab(3), Qt::LeftButton);
    EXPECT_EQ(view->selectedSection(), AppSection::notSetUp);
    // Just "Factory" is not set up; the pinned group below has chat, crm and mail, hence 3.
    ASSERT_EQ(view->cards().size(), 1);
    QTest::mouseClick(view->filterTab(1), Qt::LeftButton);
    ASSERT_EQ(view->cards().size(), 3);
    // The order of the applications is kept within the group, so the first card is chat, and the
    // click reaches the page's own onOpenChat and not the fixture's `actions`.
    QTest::mouseClick(view->cards().first(), Qt::LeftButton);
    EXPECT_EQ(chats, 1);
    // "organizationChanged" reloads the workspace name.
    m_world.organization = CurrentOrganization{QStringLiteral("globex"), std::nullopt};
    shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("organizationChanged")));
    // The name is loaded again asynchronously after the event, so the text is waited for.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return view->workspaceLine()->text() == shared::tr("workspace_name", {"globex"}); }));
    saveShot("apps_page_desktop_pinned");
}

// The relationship manager's card on the applications pane, below 900 wide
// (the phone's tabs) and from it (the desktop grid), each tidy for a person
// to look at; a click on it asks for the mini-app.
TEST_F(AppsPageTest, TheRelationshipManagerCardIsTidyInBothFormsAndOpensIt) {
    setApps({named(Type::networking, "Northwind Studio"), named(Type::chat, "Chat")});
    struct Form {
        const char* name;
        int width;
        SuperHomePageArgs args;
    };
    const Form forms[] = {{"narrow", 420, {.pushed = true}}, {"wide", 1100, {.desktop = true}}};
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // openApps() replaces the window that owns the old page, so the page goes first. The
        // pointer is nulled as well, so that a failing ASSERT before the next page exists doesn't
        // make TearDown delete it twice.
        delete m_apps;
        m_apps = nullptr;
        // Without this the event from the narrow form would satisfy the wait of the wide form even
        // if its click did nothing.
        posted.clear();
        SuperHomePage* page = openApps(form.args, form.width);
        QWidget* card = nullptr;
        // The one shown: the phone's tabs each list it.
        const QString name =
            form.args.desktop ? QStringLiteral("appCard_Northwind Studio") : QStringLiteral("appRow_Northwind Studio");
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            // Several tabs can hold a row with this same object name, so a plain findChild could
            // return a hidden one that a person couldn't click.
            for (QWidget* w : page->findChildren<QWidget*>(name))
                if (w->isVisible()) card = w;
            return card != nullptr;
        }));
        settle();
        layout_checks::expectTidy(page);
        saveShot(QStringLiteral("networking_apps_%1").arg(form.name));
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return posted.contains("openNetworking"); }));
        // The mini-app took over: the mark goes.
        timers.fire(AppLauncher::kHandOff);
        // Fires nothing if the hand-off has already cancelled it; either way no mark timer stays
        // live when the next form opens its page.
        timers.fire(AppLauncher::kMarkTimeout);
        settle();
    }
}

}  // namespace
}  // namespace presentation_tests
