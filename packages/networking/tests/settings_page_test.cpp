/*
 * Drives the settings page, its language sheet and the permission switches by clicking in the test
 * window, then checks what reaches the screen, the event stream, the URL launcher and the device
 * sources. The fakes share their state with the test through a pointer, so a test can change the
 * device's answer while a page already uses the source. Since pages open and fill in
 * asynchronously, steps wait for a visible result before the next click. Users, launcher,
 * environment variables and device sources are process-wide, so a test that replaces one puts it
 * back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/device/device_notifications.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/profile/profile_card_page.h"
#include "networking/pages/settings/settings_page.h"
#include "networking/pages/templates/templates_page.h"
#include "networking/routing/app_popup.h"
#include "networking/routing/networking_app_router.h"
#include "networking/view/section_header_widget.h"
#include "recording_launcher.h"
#include "settings_gallery.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/language/language_selection.h"
#include "sheet_test.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::nav;
using networking_tests::shown;
using networking_tests::snackBarText;
using testing_support::processEventsUntil;

namespace {

// A device permission that answers as the test says and counts the asks.
struct FakePermission {
    // What a status read returns now; a request overwrites it with the answer below.
    ContactsPermission status = ContactsPermission::granted;
    ContactsPermission answer = ContactsPermission::granted;
    // Goes up on requests only, so a page that merely reads the status leaves it at 0.
    int requests = 0;
};

// Holds the permission by shared pointer: the test keeps the other end and can change the status
// or read the count after handing the source over.
class FakeContacts : public DeviceContactsSource {
public:
    explicit FakeContacts(std::shared_ptr<FakePermission> p) : m_p(std::move(p)) {}
    QCoro::Task<ContactsPermission> permissionStatus() override { co_return m_p->status; }
    QCoro::Task<ContactsPermission> requestPermission() override {
        ++m_p->requests;
        // The answer becomes the status, so a read after the request agrees with it: denied with
        // the answer limited gives limited from then on.
        m_p->status = m_p->answer;
        co_return m_p->status;
    }
    QCoro::Task<QList<DeviceContactRecord>> readContacts() override { co_return {}; }
    QCoro::Task<QList<CallLogEntry>> readCallLog() override { co_return {}; }

private:
    std::shared_ptr<FakePermission> m_p;
};

// Works as the contacts fake does, but is given a permission of its own, so the two request counts
// stay apart.
class FakeNotifications : public DeviceNotificationsSource {
public:
    explicit FakeNotifications(std::shared_ptr<FakePermission> p) : m_p(std::move(p)) {}
    QCoro::Task<ContactsPermission> permissionStatus() override { co_return m_p->status; }
    QCoro::Task<ContactsPermission> requestPermission() override {
        ++m_p->requests;
        m_p->status = m_p->answer;
        co_return m_p->status;
    }

private:
    std::shared_ptr<FakePermission> m_p;
};

// The app-wide events posted while it lives.
struct EventLog {
    // Declared before the subscription because members are built in order and listen() takes its
    // address; on destruction the subscription goes first.
    QObject context;
    QList<shared::EventViewModel> events;
    // The callback holds this object's address, so a log has to stay where it was built and not be
    // copied.
    common::Subscription subscription = shared::rootPersistentController().events().listen(
        [this](const shared::EventViewModel& e) { events.append(e); }, &context);
    // Looks through everything since the log was built, so an event from an earlier step also
    // counts. Use a new log for each step that must post its own.
    bool has(const QString& name) const {
        return std::any_of(events.cbegin(), events.cend(), [&](const auto& e) { return e.name == name; });
    }
};

class SettingsPageTest : public networking_tests::SheetTest {
protected:
    // Goes through the main page's button, which leaves two pages on the navigator: the depth
    // checks count from 2. Null when a step finds nothing, so callers assert the result.
    SettingsPage* openFromTheMainPage() {
        NetworkingAppRouter::openMainPage();
        MainPage* main = shown<MainPage>();
        if (!main) return nullptr;
        QWidget* button = main->findChild<QWidget*>(QStringLiteral("networkingSettings"));
        if (!button) return nullptr;
        click(button);
        SettingsPage* page = shown<SettingsPage>();
        // The wait's result is dropped: a page whose lists never came is still returned, and the
        // caller's own checks have to notice.
        if (page) processEventsUntil([&] { return page->optionLists().size() == 2; });
        return page;
    }
    static QStringList rowTitles(shared::OptionsListWidget* list) {
        QStringList titles;
        for (auto* row : list->rows()) titles << row->findChild<QLabel*>(QStringLiteral("rowTitle"))->text();
        return titles;
    }
    // Compares translated text, so callers pass the translation key and the lookup does not depend
    // on the interface language. Null when no row in either list matches.
    static shared::RowItemWidget* rowTitled(SettingsPage* page, const QString& key) {
        for (auto* list : page->optionLists())
            for (auto* row : list->rows())
                if (row->findChild<QLabel*>(QStringLiteral("rowTitle"))->text() == shared::tr(key)) return row;
        return nullptr;
    }
    // Returns void because ASSERT_TRUE needs it. A missing row ends only this helper; the calling
    // test runs on with the failure recorded.
    void tapRow(SettingsPage* page, const QString& key) {
        shared::RowItemWidget* row = rowTitled(page, key);
        ASSERT_TRUE(row) << key.toStdString();
        click(row->bouncing());
    }
};

}  // namespace

TEST_F(SettingsPageTest, TheSettingsButtonOpensTheUserAndBothGroupsOfRows) {
    SettingsPage* page = openFromTheMainPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->header()->title()->text(), shared::tr("settings"));
    EXPECT_EQ(page->header()->action()->args().text, QStringLiteral("logout"));
    // The name may come after the page is shown, and its label may not exist yet, hence the null
    // check inside the wait.
    ASSERT_TRUE(processEventsUntil([&] {
        auto* name = page->userRow()->findChild<QLabel*>(QStringLiteral("currentUserName"));
        return name && name->text() == "Ana Petrescu";
    }));
    EXPECT_EQ(page->userRow()->findChild<QLabel*>(QStringLiteral("currentUserSubtitle"))->text(), "demo@quorvel.test");
    // An assert, not an expect: the lines below index both lists.
    ASSERT_EQ(page->optionLists().size(), 2);
    EXPECT_EQ(rowTitles(page->optionLists()[0]),
              (QStringList{"Account information", "Groups", "Tags", shared::tr("change_password"), "Privacy"}));
    EXPECT_EQ(rowTitles(page->optionLists()[1]),
              (QStringList{shared::tr("change_language"), "Notifications", "Leave a review", "Message templates"}));
    networking_tests::expectTidyInBothLayouts(page, QStringLiteral("networking_settings"));
}

TEST_F(SettingsPageTest, TheUserRowFillsInWhenTheRelationshipUserArrives) {
    AppCurrentUserController& users = appUserController();
    const auto known = users.user.value();
    ASSERT_TRUE(known);
    // A copy, so that the full user stays untouched in known for the second half of the test.
    AppUserViewModel early = *known;
    early.coreUser.reset();
    users.user.set(early);
    SettingsPage page;
    auto name = [&] { return page.userRow()->findChild<QLabel*>(QStringLiteral("currentUserName"))->text(); };
    EXPECT_EQ(name().trimmed(), "");
    EXPECT_EQ(page.userRow()->findChild<QLabel*>(QStringLiteral("currentUserSubtitle"))->text(), "");
    // Does two jobs: it triggers the update under test and puts the shared controller's user back.
    // The checks before it are expects, which do not return early, so it is reached even when they
    // fail.
    users.user.set(known);
    EXPECT_TRUE(processEventsUntil([&] { return name() == "Ana Petrescu"; }));
}

TEST_F(SettingsPageTest, RowsAndTheHeaderRunTheirActions) {
    SettingsPage* page = openFromTheMainPage();
    ASSERT_TRUE(page);
    {
        EventLog log;
        click(page->header()->action());
        EXPECT_TRUE(processEventsUntil([&] { return log.has("logout"); }));
    }
    {
        EventLog log;
        tapRow(page, "change_password");
        EXPECT_TRUE(processEventsUntil([&] { return log.has("changePassword"); }));
        EXPECT_EQ(nav()->depth(), 2);  // nothing opened over the page
    }
    // The user's card and the e-mail templates open over the page.
    networking_tests::dropSnackBar();
    tapRow(page, "account_information");
    EXPECT_TRUE(shown<ProfileCardPage>());
    EXPECT_EQ(nav()->depth(), 3);
    nav()->pop();
    // The next tap must land on the settings page, so wait until the card is off the stack.
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 2; }));
    tapRow(page, "message_templates");
    EXPECT_TRUE(shown<TemplatesPage>());
    EXPECT_EQ(nav()->depth(), 3);
    nav()->pop();
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 2; }));
    // The snack bar was dropped before these two taps, so a coming-soon text here would point to
    // one of them.
    EXPECT_NE(snackBarText(), shared::tr("coming_soon"));
    // The review does nothing on this desktop.
    tapRow(page, "leave_review");
    // Nothing happening cannot be waited for, so a fixed pause gives a wrongly opened page time to
    // appear.
    networking_tests::wait(100);
    EXPECT_EQ(nav()->depth(), 2);

    tapRow(page, "privacy");
    PermissionPage* permissions = shown<PermissionPage>();
    ASSERT_TRUE(permissions);
    click(permissions->findChild<QWidget*>(QStringLiteral("permissionBack")));
    EXPECT_TRUE(processEventsUntil([] { return nav()->depth() == 2; }));

    // The language sheet marks the interface language; a choice goes to the workspace.
    tapRow(page, "change_language");
    auto* languages = shown<shared::ChangeLanguagePage>();
    ASSERT_TRUE(languages);
    const QString current = shared::Translations::instance().locale().value();
    // Becomes the first language that is not the current one: with the current at index 0 it is 1.
    // It stays -1 when there is no other, which the assert below catches before it is used as an
    // index.
    qsizetype other = -1;
    for (qsizetype i = 0; i < languages->languages().size(); ++i) {
        const auto& language = languages->languages()[i];
        EXPECT_EQ(language.isSelected, language.code == current) << language.code.toStdString();
        if (language.code != current && other < 0) other = i;
    }
    ASSERT_GE(other, 0);
    EventLog log;
    // Cards and languages are taken to be in the same order, so one index serves both.
    click(languages->cards()[other]);
    click(nav()->findChild<QWidget*>(QStringLiteral("rightButton")));
    ASSERT_TRUE(processEventsUntil([&] { return log.has("changeLanguage"); }));
    for (const auto& e : log.events)
        if (e.name == "changeLanguage") EXPECT_EQ(*e.dataAs<QString>(), languages->languages().value(other).code);
}

// The support, learning and resources rows open their pages in the browser:
// the environment's address first, then the hosts file's, else the published
// page; an address the desktop may not open is refused and nothing opens.
TEST_F(SettingsPageTest, TheWebRowsOpenTheAddressesTheSettingsGive) {
    auto launcher = std::make_shared<networking_tests::RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile hosts(folder.filePath(QStringLiteral("hosts.json")));
    ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
    // Names support and learn but not resources, so that each of the three cases below gets its
    // address from a different place.
    hosts.write(
        R"({"supportPage": "https://file.example.test/support", "learnPage": "https://file.example.test/learn"})");
    hosts.close();
    const QByteArray before = qgetenv("QUORVEL_HOSTS_FILE");
    // Set up before the variables change, so that a failed assert, which returns from the test,
    // still restores them. An empty earlier value is treated as unset.
    const auto restore = qScopeGuard([&] {
        if (before.isEmpty())
            qunsetenv("QUORVEL_HOSTS_FILE");
        else
            qputenv("QUORVEL_HOSTS_FILE", before);
        qunsetenv("QUORVEL_SUPPORT_URL");
        shared::UrlLauncherUtils::setLauncher(nullptr);
    });
    qputenv("QUORVEL_HOSTS_FILE", hosts.fileName().toUtf8());
    qputenv("QUORVEL_SUPPORT_URL", "https://help.example.test/desk?from=settings");
    struct Case {
        shared::SettingType type;
        const char* opened;
    };
    // Support is in both the environment and the file, and the environment wins; learn is only in
    // the file; resources is in neither and falls back to the published page.
    const Case cases[] = {{shared::SettingType::support, "https://help.example.test/desk?from=settings"},
                          {shared::SettingType::learn, "https://file.example.test/learn"},
                          {shared::SettingType::resources, "https://quorvel.app/resources"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        // Without this the wait below would be met at once by the previous case's address.
        launcher->opened.clear();
        MapOptionTypeAction::function(c.type)();
        ASSERT_TRUE(processEventsUntil([&] { return !launcher->opened.isEmpty(); }));
        EXPECT_EQ(launcher->opened, QList<QUrl>{QUrl(QString::fromLatin1(c.opened))});
    }
    launcher->opened.clear();
    // The hosts file still has a usable support address, so the final check also shows that a
    // refused one does not fall back to it.
    qputenv("QUORVEL_SUPPORT_URL", "file:///etc/passwd");
    MapOptionTypeAction::function(shared::SettingType::support)();
    MapOptionTypeAction::function(shared::SettingType::learn)();  // after it: the refused one came first
    ASSERT_TRUE(processEventsUntil([&] { return !launcher->opened.isEmpty(); }));
    // Exactly one address: learn serves as the marker that the support action before it has had
    // its turn and opened nothing.
    EXPECT_EQ(launcher->opened, QList<QUrl>{QUrl(QStringLiteral("https://file.example.test/learn"))});
}

// The statuses as the device gives them, and what a tap on each switch asks.
TEST_F(SettingsPageTest, PermissionSwitchesShowTheDevicesAnswersReadAgainAfterEachRequest) {
    auto contacts = std::make_shared<FakePermission>();
    auto notifications = std::make_shared<FakePermission>();
    contactsController().setDeviceContacts(std::make_shared<FakeContacts>(contacts));
    setDeviceNotifications(std::make_shared<FakeNotifications>(notifications));
    // A destructor, so the process-wide sources are put back on every way out of the test, failed
    // asserts included.
    struct Restore {
        ~Restore() {
            contactsController().setDeviceContacts(std::make_shared<DesktopDeviceContacts>());
            setDeviceNotifications(nullptr);
        }
    } restore;
    const auto open = [] {
        AppPopup::openPermissionsPage();
        PermissionPage* page = shown<PermissionPage>();
        if (page) processEventsUntil([&] { return page->toggles()->rows().size() == 2; });
        return page;
    };
    // Row 0 is the notifications switch and row 1 the contacts switch, as the request counts below
    // confirm.
    const auto switched = [](PermissionPage* page, int row) { return page->toggles()->rows()[row]->shownValue(); };

    // Both granted: a tap asks for nothing and the switches stay on.
    PermissionPage* page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return switched(page, 0) && switched(page, 1); }));
    testing_support::settleAnimations();
    testing_support::flushEvents();
    saveScreenshot(nav(), QStringLiteral("networking_permissions_narrow"));
    layout_checks::expectTidy(page);
    for (int row : {0, 1}) click(page->toggles()->rows()[row]->switchTap());
    networking_tests::wait(100);
    // Counts never go down, so a sum of 0 means neither source was asked.
    EXPECT_EQ(contacts->requests + notifications->requests, 0);
    EXPECT_TRUE(switched(page, 0) && switched(page, 1));
    // Closes the page so that the next open() builds one that reads the changed statuses.
    networking_tests::popAll();

    // Refused contacts: each tap asks once, and a refusal leaves the switch off.
    contacts->status = contacts->answer = ContactsPermission::denied;
    // Both start refused but answer differently: contacts stay denied after a request,
    // notifications turn to limited.
    notifications->status = ContactsPermission::denied;
    notifications->answer = ContactsPermission::limited;
    page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(processEventsUntil([&] { return !switched(page, 0) && !switched(page, 1); }));
    for (int tap = 1; tap <= 2; ++tap) {
        click(page->toggles()->rows()[1]->switchTap());
        // The count must equal the tap number: 1, then 2. A refusal therefore does not stop the
        // next tap from asking again, and one tap does not ask twice.
        ASSERT_TRUE(processEventsUntil([&] { return contacts->requests == tap; }));
        // Past the press burst, so that the next tap counts as a tap of its own.
        networking_tests::waitPastBursts(page->toggles()->rows()[1]->switchTap());
        EXPECT_FALSE(switched(page, 1)) << tap;
    }
    // A limited answer counts as on.
    click(page->toggles()->rows()[0]->switchTap());
    EXPECT_TRUE(processEventsUntil([&] { return switched(page, 0); }));
    EXPECT_EQ(notifications->requests, 1);
    // Still 2 from the loop: the tap on the notifications switch did not ask for contacts.
    EXPECT_EQ(contacts->requests, 2);
}
