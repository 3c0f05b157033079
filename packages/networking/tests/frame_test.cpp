#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include "common/detach.h"
#include "data/modules/app_user/local/app_user_local_source.h"
#include "di/init_di.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/networking_module.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/settings/settings_page.h"
#include "shared/framework/snack_bar.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"
#include "standin/relationship_service.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// The registry ends as it does when the program quits: every controller it
// holds is closed, so none outlives the program (the frame's world lives to
// the end, as the mini-app does).
class RegistryAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { shared::Controllers::shutdown(); }
};
const auto* const registryAtTheEnd = ::testing::AddGlobalTestEnvironment(new RegistryAtTheEnd);

QList<MainPage*> shownMainPages() {
    QList<MainPage*> pages;
    for (MainPage* page : Frame::get().nav->findChildren<MainPage*>())
        if (page->isVisible()) pages << page;
    return pages;
}

int relationshipRequests() {
    int count = 0;
    for (const auto& r : Frame::get().services.server().requests())
        if (r.path.startsWith(QLatin1String("/relationship/"))) ++count;
    return count;
}

void setWorkspaceUser(std::optional<shared::CurrentUserModel> user) {
    static_cast<networking_tests::WorkspaceUser*>(Frame::get().workspace)->user.set(std::move(user));
}

// An address book whose permission is asked for and answered when the test
// says; once answered, it stays so.
class AskedPermission : public DeviceContactsSource {
public:
    QCoro::Task<ContactsPermission> permissionStatus() override { co_return m_status; }
    QCoro::Task<ContactsPermission> requestPermission() override {
        ++asked;
        while (m_status == ContactsPermission::denied && !m_given)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return m_status;
    }
    QCoro::Task<QList<DeviceContactRecord>> readContacts() override { co_return {}; }
    QCoro::Task<QList<CallLogEntry>> readCallLog() override { co_return {}; }
    void answer(ContactsPermission given) {
        m_status = given;
        m_given = true;
    }
    int asked = 0;

private:
    ContactsPermission m_status = ContactsPermission::denied;
    bool m_given = false;
};

// The service's reads of the user's contacts (the sync's), searches apart.
int contactListReads() {
    int count = 0;
    for (const auto& r : Frame::get().services.server().requestsTo("/relationship/contacts/"))
        if (r.method == "GET" && !r.query.hasQueryItem(QStringLiteral("search"))) ++count;
    return count;
}

}  // namespace

// The tests of this file run in order on one start of the mini-app.

// The start-up registers what this build has, in order, and sends nothing;
// each open pushes a main page of its own, whose first frame starts the loads.
TEST(RelationshipFrame, StartsOnceInOrderAndEachOpenPushesAMainPage) {
    Frame& frame = Frame::get();
    EXPECT_THROW(appUserController(), shared::ControllerNotFound);  // before the start-up
    frame.signIn(QStringLiteral("demo@quorvel.test"));
    frame.services.server().setRecording(true);
    NetworkingAppModule module([&frame] { return frame.storeDirectory(); });
    EXPECT_EQ(module.eventTag(), "openNetworking");
    await(module.init(frame.locator));
    EXPECT_EQ(
        RootBinding::registrationOrder(),
        (QStringList{"AppCurrentUserController", "GroupController", "ContactsController", "SearchContactsController",
                     "RemindersController", "NomenclatureNetworkingController", "CrmController"}));
    EXPECT_TRUE(shared::Controllers::isRegistered<AppCurrentUserController>());
    EXPECT_TRUE(shared::Controllers::isRegistered<CrmController>());
    EXPECT_EQ(&appUserController(), &shared::Controllers::find<AppCurrentUserController>());
    EXPECT_FALSE(appUserController().isCurrentUserLoggedIn());
    EXPECT_EQ(relationshipRequests(), 0);  // constructors send nothing
    await(RootBinding::dependencies());    // again: nothing new
    EXPECT_EQ(RootBinding::registrationOrder().size(), 7);

    setWorkspaceUser(shared::CurrentUserModel{1, "sso-demo-1", "Ana", "Petrescu", "demo@quorvel.test", {}, {}, {}, {}});
    module.open();
    module.open();
    ASSERT_TRUE(processEventsUntil([] { return Frame::get().nav->findChildren<MainPage*>().size() == 2; }));
    // The first frame synchronised the user and follows the stored one.
    ASSERT_TRUE(processEventsUntil([] {
        const auto& user = appUserController().user.value();
        return user && user->organization && user->shareLink;
    }));
    const AppUserViewModel user = *appUserController().user.value();
    EXPECT_EQ(user.organization, "Northwind Studio");
    ASSERT_TRUE(user.coreUser);
    EXPECT_EQ(user.coreUser->firstName, "Ana");
    EXPECT_FALSE(user.coreUser->photo.file.isEmpty());  // the stored user's photo
    EXPECT_TRUE(user.shareLink->startsWith("\x89PNG"));
    // Each page's first frame synchronised once.
    EXPECT_EQ(frame.services.server().requestsTo("/relationship/users/current").size(), 2);
}

// The main page below and from 900 wide, for a person to look at.
TEST(RelationshipFrame, TheMainPageIsTidyInBothLayouts) {
    Frame& frame = Frame::get();
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        const char* name = layout.first;
        const int width = layout.second;
        frame.nav->resize(width, 820);
        ASSERT_TRUE(processEventsUntil([&] {
            const auto pages = shownMainPages();
            // Laid out at the new width and come to rest after sliding in.
            return !pages.isEmpty() && pages.last()->width() == width &&
                   pages.last()->mapTo(Frame::get().nav, QPoint()) == QPoint();
        }));
        ASSERT_TRUE(testing_support::settleAnimations());
        MainPage* page = shownMainPages().last();
        for (int tab : {0, 1}) {
            page->onSelectBottomItem(tab);
            testing_support::flushEvents();
            // The reminder lists fill once the network is there, and their box
            // grows to them: at rest when events handled start no animation.
            ASSERT_TRUE(processEventsUntil([] {
                testing_support::flushEvents();
                return !testing_support::animationRunning();
            }));
            layout_checks::expectTidy(page);
            saveScreenshot(frame.nav, QStringLiteral("networking_main_%1_%2").arg(name).arg(tab ? "contacts" : "home"));
        }
    }
    frame.nav->resize(420, 820);
}

// A user controller of its own, so that the order of events is the test's.
TEST(RelationshipFrame, TheStoredUserBeforeTheWorkspaceUserHasNoCoreUserAndAnEarlyShareLinkIsDropped) {
    AppCurrentUserController controller;
    await(controller.getUserShareLink());
    EXPECT_FALSE(controller.user.value());  // no user yet: the picture is dropped

    setWorkspaceUser(std::nullopt);
    controller.streamCurrentUser();
    ASSERT_TRUE(processEventsUntil([&] { return controller.user.value().has_value(); }));
    EXPECT_FALSE(controller.user.value()->coreUser);
    EXPECT_TRUE(controller.isCurrentUserLoggedIn());
    EXPECT_EQ(controller.user.value()->organization, "Northwind Studio");
    EXPECT_FALSE(controller.user.value()->shareLink);

    await(controller.getUserShareLink());
    ASSERT_TRUE(controller.user.value()->shareLink);
    // A change of the stored user that comes after the picture keeps it.
    auto local = Frame::get().locator.get<data::AppUserLocalSource>();
    std::optional<data::AppUserBox> stored;
    common::Subscription reading =
        local->streamAppUser().listen([&](const std::optional<data::AppUserBox>& row) { stored = row; });
    ASSERT_TRUE(processEventsUntil([&] { return stored.has_value(); }));
    reading.cancel();
    const data::AppUserBox before = *stored;
    data::AppUserBox changed = before;
    changed.organization = QStringLiteral("Northwind Labs");
    for (const data::AppUserBox& row : {changed, before}) {
        await(local->saveAppUser(row));
        ASSERT_TRUE(processEventsUntil([&] { return controller.user.value()->organization == row.organization; }));
        EXPECT_TRUE(controller.user.value()->shareLink) << row.organization.value_or(QString()).toStdString();
    }
    controller.reset();
    EXPECT_FALSE(controller.user.value());
}

TEST(RelationshipFrame, ASyncWhosePictureComesBeforeTheStoredUserAsksForItAgainWhenTheUserComes) {
    const auto pictureAsks = [] {
        return Frame::get().services.server().requestsTo("/relationship/users/qr-code-link/").size();
    };
    const qsizetype before = pictureAsks();
    AppCurrentUserController controller;
    await(controller.syncAppUser());
    ASSERT_TRUE(processEventsUntil([&] { return pictureAsks() > before; }));
    ASSERT_FALSE(controller.user.value());  // the picture came and found no user
    controller.streamCurrentUser();
    EXPECT_TRUE(processEventsUntil([&] {
        const auto& user = controller.user.value();
        return user && user->shareLink && !user->shareLink->isEmpty();
    }));
    controller.reset();
}

TEST(RelationshipFrame, AFailedImportKeepsTheContactsItHad) {
    CrmController& crm = crmController();
    bool done = false;
    Frame& frame = Frame::get();
    const QList<qint64> ids = frame.services.relationship().contactIds(frame.services.users().first().id).mid(0, 2);
    ASSERT_EQ(ids.size(), 2);
    crm.getCrmSelectedContacts(ids, [&] { done = true; });
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    ASSERT_EQ(crm.importedContacts.size(), 2);
    EXPECT_EQ(crm.importedContacts.at(0).id, ids[0]);
    const qsizetype had = crm.importedContacts.size();
    // From here on the service fails every read of contacts by id.
    Frame::get().services.server().on("GET", "/relationship/contacts/",
                                      testing_support::FakeReply::json(500, common::Json::object()));
    bool failedDone = false;
    crm.getCrmSelectedContacts({ids[0]}, [&] { failedDone = true; });
    ASSERT_TRUE(processEventsUntil([&] { return !crm.containPendingKey("getContacts"); }));
    EXPECT_FALSE(failedDone);
    EXPECT_EQ(crm.importedContacts.size(), had);
    Frame::get().services.server().off("GET", "/relationship/contacts/");
}

// Tabs by real clicks on the bottom bar; the search switches to contacts.
TEST(RelationshipFrame, TabsFollowTheBarAndTheSearchOpensTheContactsTab) {
    ASSERT_FALSE(shownMainPages().isEmpty());
    MainPage* page = shownMainPages().last();
    page->onSelectBottomItem(0);
    QSignalSpy changes(page->tabController(), &TabController::changed);
    page->onSelectBottomItem(0);  // already selected: nobody hears of it
    EXPECT_EQ(changes.count(), 0);

    shared::AppBottomNavWidget* bar = page->bottomNav();
    ASSERT_EQ(bar->tabs().size(), 2);
    QTest::mouseClick(reinterpret_cast<QWidget*>(bar->tabs()[1]), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return page->tabView()->currentIndex() == 1; }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(bar->args().selectedIndex, 1);
    ASSERT_TRUE(processEventsUntil([&] { return !bar->isChangingTab(); }));
    QTest::mouseClick(reinterpret_cast<QWidget*>(bar->tabs()[0]), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return page->tabView()->currentIndex() == 0; }));

    // Searching from the home tab: the contacts tab, where the search belongs.
    ASSERT_TRUE(bar->searchButton());
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return page->tabView()->currentIndex() == 1; }));
    EXPECT_TRUE(bar->searchMode());
    // The settings button pushes the settings page over the main page; back leaves it.
    QWidget* settings = page->navBar()->findChild<QWidget*>(QStringLiteral("networkingSettings"));
    ASSERT_TRUE(settings);
    QTest::mouseClick(settings, Qt::LeftButton);
    networking::SettingsPage* settingsPage = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        settingsPage = Frame::get().nav->findChild<networking::SettingsPage*>();
        return settingsPage && settingsPage->isVisible();
    }));
    ASSERT_TRUE(shared::AppRouter::pop(settingsPage));
    ASSERT_TRUE(processEventsUntil([] { return !Frame::get().nav->findChild<networking::SettingsPage*>(); }));
    // The home tab has its sections' list, the contacts tab its sections.
    EXPECT_FALSE(page->homePage()->findChild<QLabel*>(QStringLiteral("networkingComingSoon")));
    EXPECT_TRUE(page->homePage()->homeList());
    EXPECT_FALSE(page->contactsPage()->findChild<QLabel*>(QStringLiteral("networkingComingSoon")));
    EXPECT_TRUE(page->contactsPage()->sectionsView());
}

// The start-up loads of a main page: the templates and the tour state answer
// on their own while the contacts wait for the permission; one completion
// comes after all three, then the tour state is read again. A refused
// permission synchronises nothing and still completes.
TEST(RelationshipFrame, TheStartUpLoadsAnswerOnTheirOwnAndCompleteOnceTogether) {
    Frame& frame = Frame::get();
    // The sample user under a workspace id of this test's own, so that the
    // tour state it stores is nobody else's.
    const auto workspaceUser = [](int id) {
        setWorkspaceUser(
            shared::CurrentUserModel{id, "sso-demo-1", "Ana", "Petrescu", "demo@quorvel.test", {}, {}, {}, {}});
        appUserController().streamCurrentUser();
        return processEventsUntil([id] {
            const auto& user = appUserController().user.value();
            return user && user->coreUser && user->coreUser->userId == id;
        });
    };
    ASSERT_TRUE(workspaceUser(4711));
    NomenclatureNetworkingController& shared = nomenclatureController();
    // A home tour passed earlier, stored for the sample user.
    await(shared.setTutorialState(OnboardingStateType::home));
    ASSERT_TRUE(shared.isPassed(OnboardingStateType::home));
    frame.services.server().setRecording(true);
    for (const ContactsPermission answer : {ContactsPermission::granted, ContactsPermission::denied}) {
        SCOPED_TRACE(answer == ContactsPermission::granted ? "granted" : "denied");
        shared.reset();
        ASSERT_TRUE(shared.templates.isEmpty());
        auto device = std::make_shared<AskedPermission>();
        contactsController().setDeviceContacts(device);
        int tourReads = 0;  // each read of a stored state tells the listeners
        common::Subscription reads = shared.onboardingState.listen(
            [&tourReads](const std::optional<OnboardingStateViewModel>& state) { tourReads += state ? 1 : 0; });
        frame.services.server().clearRequests();

        QPointer<MainPage> page = new MainPage;
        QSignalSpy finished(page.data(), &MainPage::startupLoadsFinished);
        common::detach(shared::AppRouter::pushSlideRightAny(page.data(), {.pageName = QStringLiteral("MainPage")}),
                       QStringLiteral("the main page"));
        // The templates and the tour state come while the permission is asked for.
        ASSERT_TRUE(processEventsUntil([&] {
            return !shared.templates.isEmpty() && shared.isPassed(OnboardingStateType::home) && device->asked >= 1;
        }));
        testing_support::flushEvents();
        EXPECT_EQ(finished.count(), 0);
        EXPECT_FALSE(page->startupLoadsDone());
        EXPECT_EQ(contactListReads(), 0);
        ASSERT_GE(tourReads, 1);
        const int toldBefore = tourReads;

        device->answer(answer);
        ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }));
        EXPECT_TRUE(page->startupLoadsDone());
        // Read again once all three were in.
        ASSERT_TRUE(processEventsUntil([&] { return tourReads > toldBefore; }));
        EXPECT_TRUE(shared.isPassed(OnboardingStateType::home));
        EXPECT_FALSE(page->focusLost());
        if (answer == ContactsPermission::granted) {
            ASSERT_TRUE(processEventsUntil([] { return contactListReads() > 0; }));
        } else {
            testing_support::flushEvents();
            EXPECT_EQ(contactListReads(), 0);
        }
        EXPECT_EQ(finished.count(), 1);
        reads.cancel();
        ASSERT_TRUE(shared::AppRouter::pop(page));
        ASSERT_TRUE(processEventsUntil([&] { return !page; }));
    }
    contactsController().setDeviceContacts(std::make_shared<DesktopDeviceContacts>());
    shared.reset();
    EXPECT_TRUE(workspaceUser(1));
}

// Signing out empties the store and the controllers; the next user sees
// nothing of the one before.
TEST(RelationshipFrame, TheNextUserSeesNothingOfTheOneBefore) {
    Frame& frame = Frame::get();
    ASSERT_FALSE(crmController().importedContacts.isEmpty());
    RootBinding::resetControllers();
    await(di::clearRelationshipStore(frame.locator, frame.storeDirectory()));
    EXPECT_FALSE(appUserController().user.value());
    EXPECT_TRUE(crmController().importedContacts.isEmpty());

    frame.signIn(QStringLiteral("lee+ops@quorvel.test"));
    setWorkspaceUser(shared::CurrentUserModel{2, "sso-demo-2", "Lee", "Novak", "lee+ops@quorvel.test", {}, {}, {}, {}});
    await(appUserController().syncAppUser());
    appUserController().streamCurrentUser();
    ASSERT_TRUE(processEventsUntil([] {
        const auto& user = appUserController().user.value();
        return user && user->coreUser && user->coreUser->firstName == "Lee";
    }));
    const AppUserViewModel lee = *appUserController().user.value();
    EXPECT_FALSE(lee.organization);
    EXPECT_FALSE(lee.linkedin);
    EXPECT_FALSE(lee.address);
    EXPECT_NE(lee.website, "https://northwind.quorvel.test");
}
