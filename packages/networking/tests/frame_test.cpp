#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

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
