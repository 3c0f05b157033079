// The settings page, its notification switches and the workspace switch
// against the stand-in services, signed in as the sample user: real clicks
// on rows, sheets and the drop-down.
#include <QApplication>
#include <QLabel>

#include "auth_domain/usecases/login_use_case.h"
#include "common/detach.h"
#include "notifications_data/di/notifications_data_module.h"
#include "notifications_domain/di/notifications_domain_module.h"
#include "presentation/account/main_app_router.h"
#include "presentation/account/organization_dropdown.h"
#include "presentation/account/selectable_vertical_list_widget.h"
#include "presentation/settings/notification_settings_sheet.h"
#include "presentation/settings/super_settings_page.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_module.h"
#include "shared/framework/main_super_app_controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "shared/widgets/language/language_selection.h"
#include "sign_in_fixture.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"

namespace presentation_tests {
namespace {

using common::Json;
using presentation::MainAppRouter;
using presentation::NotificationSettingsSheet;
using presentation::SuperSettingsPage;
using shared::SettingType;

// Finds the first visible widget of type T below any top-level window. The top-level windows
// themselves are not tested, only their descendants. Null means none is on screen, so the same
// call inside waitFor can poll for a widget to appear or to be gone.
template <class T>
T* shown() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) return w;
    return nullptr;
}

// Does nothing unless the environment variable names a directory, so an ordinary run writes no
// images. Pending events are handled first so that the grab shows the state the test has just
// reached.
void saveShot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    testing_support::flushEvents();
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

class SettingsTest : public sign_in_test::SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        auto& locator = common::ServiceLocator::instance();
        shared::RootBinding::dependencies();  // the interface language's controller, as the program has it
        notifications_data::configureNotificationsDataDependencies(locator);
        notifications_domain::configureNotificationsDomainDependencies(locator);
        // Recording starts before the sign-in, so set-up traffic precedes whatever a test body
        // triggers. Tests therefore filter the log by method and path, or compare its size before
        // and after a step.
        services.server().setRecording(true);
        // Signed in as the sample user in the first organisation.
        testing_support::await(
            locator.get<super_domain::SetOrganizationUseCase>()->call({QStringLiteral("northwind"), 1}));
        const auto login = testing_support::await(locator.get<auth_domain::LoginUseCase>()->call(
            {sign_in_test::kDemo, sign_in_test::kPassword, QStringLiteral("northwind")}));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // signed-in user.
        ASSERT_TRUE(login.isRight());
        users = &presentation::currentUserController();
        users->streamCurrentUser();
        testing_support::await(users->syncMyProfile(), std::chrono::seconds(10));
        // Both conditions must hold before a test starts: the workspace test reads a later false
        // from hasCrmApp() as proof that the switch happened, which only works if it was true at
        // first.
        ASSERT_TRUE(waitFor([&] { return users->hasCrmApp() && users->currentUser.value(); }));
        // The translations and the controller's currentLanguage are set separately. The first test
        // waits for the latter to become "ro", so it has to start as something else.
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        shared::mainSuperAppController().currentLanguage = QStringLiteral("en");
    }
    // Translations is one instance for the whole process, so a test that ended in Romanian, or
    // stopped at a failed assertion while in it, must not pass that on to the next.
    void TearDown() override {
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        SignInFixture::TearDown();
    }

    // The navigator gets its geometry by hand each time the window is resized, here and in
    // resizeTo below.
    void openWindow(int width) {
        window->resize(width, 820);
        navigator->setGeometry(window->rect());
        window->show();
    }
    // The width decides the form: the tests get the dialog at 1280 and the phone page at 600.
    // Opening is detached instead of awaited, and the page is found by polling. ASSERT macros need
    // a function returning void, so a timeout is recorded with EXPECT and null comes back; callers
    // check for it.
    SuperSettingsPage* openSettings(int width) {
        openWindow(width);
        common::detach(MainAppRouter::openSuperSettingsPage(), QStringLiteral("settings"));
        SuperSettingsPage* page = nullptr;
        EXPECT_TRUE(waitFor([&] { return (page = shown<SuperSettingsPage>()) != nullptr; }));
        return page;
    }
    static void click(QWidget* w) {
        // This returns from the helper only; the calling test carries on after the recorded
        // failure.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Returns copies of the recorded requests whose method and path match exactly, in the order of
    // the log, so first() is the oldest and last() the newest.
    QList<testing_support::RecordedRequest> requests(const QByteArray& method, const QString& path) {
        QList<testing_support::RecordedRequest> out;
        for (const auto& r : services.server().requests())
            if (r.method == method && r.path == path) out << r;
        return out;
    }

    // Points at the controller that currentUserController() returns by reference; it is not owned
    // here and is null until SetUp has signed in.
    presentation::CurrentUserController* users = nullptr;
};

// The path is compared as a whole, so the trailing slash matters.
const QString kSettings = QStringLiteral("/notification/users/organization-settings/");

TEST_F(SettingsTest, TheDialogShowsTheUserAndTheRowsAndSwitchesTheLanguage) {
    SuperSettingsPage* page = openSettings(1280);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->asDialog());
    EXPECT_EQ(page->shownName(), "Ana Petrescu");
    EXPECT_EQ(page->shownInitials(), "AP");
    // The organisation's name may arrive after the page is visible, so it is polled for, while the
    // language below is already fixed by SetUp and can be compared at once.
    EXPECT_TRUE(waitFor([&] { return page->subtitleOf(SettingType::organizations) == "Northwind Studio"; }))
        << page->subtitleOf(SettingType::organizations).toStdString();
    EXPECT_EQ(page->subtitleOf(SettingType::changeLanguage), "English");
    // The CRM calls integration is checked with the CRM's token.
    ASSERT_TRUE(waitFor([&] { return page->controller()->crmIntegration.value().has_value(); }));
    EXPECT_TRUE(page->controller()->crmIntegration.value()->isActive);
    const auto checks = requests("GET", QStringLiteral("/crm/integrations/quorvel-calls/config"));
    // Must be fatal, because first() needs a non-empty list. Below, value_or("") turns a missing
    // header into an ordinary mismatch.
    ASSERT_FALSE(checks.isEmpty());
    EXPECT_EQ(checks.first().header("SAAS-APP-TOKEN").value_or(""), "app-crm-1");
    saveShot(window.get(), QStringLiteral("settings_dialog"));

    // Voice and language: the sheet, Romanian, and the page redraws in Romanian.
    click(page->row(SettingType::changeLanguage));
    shared::LanguageSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = shown<shared::LanguageSheet>()) != nullptr; }));
    // The count guards the index below; row 1 is Romanian.
    ASSERT_EQ(sheet->rows().size(), 3);
    click(sheet->rows()[1]);
    ASSERT_TRUE(waitFor([&] { return shared::mainSuperAppController().currentLanguage == "ro"; }));
    // Both sides are evaluated again on each poll, so this holds only once the row shows the text
    // of the language now in force.
    EXPECT_TRUE(waitFor([&] { return page->subtitleOf(SettingType::changeLanguage) == shared::tr("romanian"); }));
    EXPECT_EQ(page->subtitleOf(SettingType::changeLanguage), shared::tr("romanian"));
    // The comparison above would also hold with English on both sides; this rules that out.
    EXPECT_NE(shared::tr("romanian"), "Romanian") << "the texts are Romanian now";
    // The row may hold several labels, so all their texts are gathered and the translated title
    // only has to be among them.
    const auto titles = page->row(SettingType::notifications)->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* l : titles) texts << l->text();
    EXPECT_TRUE(texts.contains(shared::tr("notifications"))) << texts.join(", ").toStdString();
    saveShot(window.get(), QStringLiteral("settings_dialog_romanian"));

    // Sign out only posts "logout"; the page stays.
    QStringList events;
    // The listener captures the events list by reference; the list is declared first and so
    // outlives the subscription object.
    auto sub =
        shared::rootPersistentController().events().listen([&](const shared::EventViewModel& e) { events << e.name; });
    click(page->row(SettingType::logout));
    ASSERT_TRUE(waitFor([&] { return events.contains("logout"); }));
    EXPECT_TRUE(page->isVisible());
}

// The settings across the breakpoint and the keys: the phone page becomes the
// dialog when the window grows; Escape closes the language sheet and then the
// dialog; a dialog open while the window shrinks to 420 pixels stays inside
// it, closable, and takes its size again when the window grows.
TEST_F(SettingsTest, TheSettingsFollowTheWindowAndEscapeClosesTheTopLayer) {
    const auto resizeTo = [&](int width) {
        window->resize(width, 820);
        navigator->setGeometry(window->rect());
        testing_support::flushEvents();
    };
    // The key goes to whichever widget has the focus at that moment, so each press also checks
    // that the focus is in the layer that is expected to close.
    const auto pressEscape = [] {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing has the keyboard focus";
        QTest::keyClick(focused, Qt::Key_Escape);
    };
    window->activateWindow();
    SuperSettingsPage* page = openSettings(600);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->asDialog());
    resizeTo(1280);
    // The page is looked up again on each poll, because the dialog need not be the same object as
    // the phone page; the old pointer is overwritten before asDialog() is asked.
    ASSERT_TRUE(waitFor([&] { return (page = shown<SuperSettingsPage>()) && page->asDialog(); }));
    EXPECT_EQ(navigator->depth(), 1) << "the phone page went";
    ASSERT_TRUE(testing_support::settleAnimations());
    saveShot(window.get(), QStringLiteral("settings_dialog_after_growing"));

    click(page->row(SettingType::changeLanguage));
    ASSERT_TRUE(waitFor([&] { return shown<shared::LanguageSheet>() != nullptr; }));
    ASSERT_TRUE(testing_support::settleAnimations());
    pressEscape();
    ASSERT_TRUE(waitFor([&] { return shown<shared::LanguageSheet>() == nullptr; }));
    EXPECT_NE(shown<SuperSettingsPage>(), nullptr) << "only the sheet closed";
    // The sheet's closing has to settle before the next Escape, which is meant for the dialog
    // beneath it.
    ASSERT_TRUE(testing_support::settleAnimations());
    pressEscape();
    ASSERT_TRUE(waitFor([&] { return shown<SuperSettingsPage>() == nullptr; }));

    common::detach(MainAppRouter::openSuperSettingsPage(), QStringLiteral("settings"));
    ASSERT_TRUE(waitFor([&] { return (page = shown<SuperSettingsPage>()) != nullptr; }));
    ASSERT_TRUE(testing_support::settleAnimations());
    // Measured at a window width of 1280 once the animations have settled, and compared further
    // down at 1600: the dialog must come back to this exact size, not grow with the wider window.
    const QSize wide = page->size();
    resizeTo(420);
    ASSERT_TRUE(testing_support::settleAnimations());
    // The page's position is mapped into window coordinates, since its own geometry is relative to
    // its parent.
    const QRect inWindow(page->mapTo(window.get(), QPoint(0, 0)), page->size());
    EXPECT_TRUE(window->rect().contains(inWindow)) << inWindow.x() << "," << inWindow.width();
    // The narrow dialog is 48 pixels narrower than the window: 420 - 48 = 372.
    EXPECT_EQ(inWindow.width(), 420 - 48);
    layout_checks::expectTidy(page);
    saveShot(window.get(), QStringLiteral("settings_dialog_narrow"));
    // In Romanian too, whose labels are longer.
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    testing_support::flushEvents();
    layout_checks::expectTidy(page);
    saveShot(window.get(), QStringLiteral("settings_dialog_narrow_ro"));
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    resizeTo(1600);
    EXPECT_EQ(page->size(), wide);
    // Shrinks once more so that Escape is also tried on the dialog in its narrow form.
    resizeTo(420);
    pressEscape();
    EXPECT_TRUE(waitFor([&] { return shown<SuperSettingsPage>() == nullptr; }));
}

TEST_F(SettingsTest, TheWorkspaceSwitchesFromTheMenuAndFromTheSheet) {
    // The dialog: the row opens the organisations in place; a pick switches at once.
    SuperSettingsPage* page = openSettings(1280);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->workspaceRow(), nullptr);
    presentation::OrganizationDropdown* menu = page->workspaceRow()->dropdown();
    // The menu can exist before its organisations are loaded; opening it waits for both entries.
    ASSERT_TRUE(waitFor([&] { return menu->args().items.size() == 2; }));
    click(page->row(SettingType::organizations));
    ASSERT_TRUE(waitFor([&] { return menu->isOpen() && menu->optionRows().size() == 2; }));
    EXPECT_EQ(shown<presentation::OrganizationsSheet>(), nullptr) << "never the sheet in the dialog";
    saveShot(window.get(), QStringLiteral("settings_workspace_menu"));
    click(menu->optionRows()[1]);
    ASSERT_TRUE(waitFor([&] { return !users->hasCrmApp(); }, 10000)) << "Harbor Labs has no CRM";
    ASSERT_TRUE(waitFor([&] { return page->subtitleOf(SettingType::organizations) == "Harbor Labs"; }, 10000));
    // The switch must be over before the requests are counted below, or its late traffic would
    // look like the result of the second pick.
    EXPECT_TRUE(waitFor([&] { return !page->workspaceRow()->isSwitching(); }));
    // Picking the current one changes nothing and sends nothing.
    const qsizetype before = services.server().requests().size();
    click(page->row(SettingType::organizations));
    ASSERT_TRUE(waitFor([&] { return menu->isOpen() && menu->optionRows().size() == 2; }));
    click(menu->optionRows()[1]);
    testing_support::flushEvents();
    EXPECT_FALSE(page->workspaceRow()->isSwitching());
    EXPECT_EQ(services.server().requests().size(), before);
    // The dialog must be gone before the phone page is opened, or shown() could return the old
    // page.
    shared::AppRouter::pop(page);
    ASSERT_TRUE(waitFor([&] { return shown<SuperSettingsPage>() == nullptr; }));

    // The page: the row opens the sheet; continue switches back and closes it.
    page = openSettings(600);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->asDialog());
    saveShot(window.get(), QStringLiteral("settings_page_phone"));
    click(page->row(SettingType::organizations));
    presentation::OrganizationsSheet* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = shown<presentation::OrganizationsSheet>()) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return sheet->list()->rows().size() == 2; }));
    saveShot(window.get(), QStringLiteral("settings_organizations_sheet"));
    // In the sheet a tap on a row only selects; the switch is made by the continue button.
    tap(sheet->list()->rows()[0]->tapTarget());
    tap(sheet->continueButton()->bouncing());
    ASSERT_TRUE(waitFor([&] { return shown<presentation::OrganizationsSheet>() == nullptr; }, 10000));
    // Checked without waiting: once the sheet has closed, the switch back must already have taken
    // effect.
    EXPECT_TRUE(users->hasCrmApp());
    EXPECT_TRUE(waitFor([&] { return page->subtitleOf(SettingType::organizations) == "Northwind Studio"; }, 10000));
}

TEST_F(SettingsTest, ASwitchSetsItsWholeCategoryAndReopeningShowsWhatWasSaved) {
    openWindow(1280);
    auto open = [&]() -> NotificationSettingsSheet* {
        common::detach(MainAppRouter::openNotificationSettingsSheet(), QStringLiteral("sheet"));
        NotificationSettingsSheet* sheet = nullptr;
        // A visible sheet is not enough: the switches can come later, so this waits until the one
        // for template 3 exists.
        EXPECT_TRUE(waitFor([&] { return (sheet = shown<NotificationSettingsSheet>()) && sheet->switchOf(3); }));
        return sheet;
    };
    auto close = [&](NotificationSettingsSheet* sheet) {
        click(sheet->closeButton());
        ASSERT_TRUE(waitFor([&] { return shown<NotificationSettingsSheet>() == nullptr; }));
    };
    // Gives the categories sent by the newest save, or a null Json if nothing was saved or the key
    // is absent, so a comparison fails instead of crashing.
    auto lastSaved = [&]() -> Json {
        const auto saves = requests("PUT", kSettings);
        return saves.isEmpty() ? Json() : saves.last().json().value("disabled_categories", Json());
    };
    NotificationSettingsSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    saveShot(window.get(), QStringLiteral("settings_notifications_sheet"));
    for (qint64 id : {1, 2, 3}) EXPECT_TRUE(sheet->switchOf(id)->value()) << id;

    // The first of two templates of a category goes off: both do, and both channels lists go.
    click(sheet->switchOf(1));
    ASSERT_TRUE(waitFor([&] { return !requests("PUT", kSettings).isEmpty(); }));
    EXPECT_FALSE(sheet->switchOf(2)->value());
    // Templates 1 and 2 share chat_message, so one click sends the channels of both in one list:
    // push, email and sms. The untouched meeting_reminder goes along as an empty list.
    EXPECT_EQ(lastSaved(), (Json{{"chat_message", {"push", "email", "sms"}}, {"meeting_reminder", Json::array()}}));
    close(sheet);
    sheet = open();
    EXPECT_FALSE(sheet->switchOf(1)->value()) << "reopened, the switch stays off";
    EXPECT_FALSE(sheet->switchOf(2)->value());

    // A template without channels sends an empty list: reopened, it shows on again.
    click(sheet->switchOf(3));
    ASSERT_TRUE(waitFor([&] { return requests("PUT", kSettings).size() == 2; }));
    EXPECT_EQ(lastSaved()["meeting_reminder"], Json::array());
    close(sheet);
    sheet = open();
    EXPECT_TRUE(sheet->switchOf(3)->value());

    // A failed save puts the whole category back.
    services.server().on("PUT", kSettings, testing_support::FakeReply::json(500, Json{{"detail", "down"}}));
    click(sheet->switchOf(2));
    // The count covers the whole test, so 3 means this click's save was sent. Waiting for it first
    // matters: switches 1 and 2 were already off before the click, and the next check could
    // otherwise pass before anything had happened.
    ASSERT_TRUE(waitFor([&] { return requests("PUT", kSettings).size() == 3; }));
    ASSERT_TRUE(waitFor([&] { return !sheet->switchOf(1)->value() && !sheet->switchOf(2)->value(); }));
    // The roll-back is limited to the category that was clicked.
    EXPECT_TRUE(sheet->switchOf(3)->value());
}

}  // namespace
}  // namespace presentation_tests
