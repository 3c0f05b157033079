/*
 * Drives the account router and the CRM popup through their static calls and reads the outcome
 * from the navigator's depth and route names, and from the widgets found in the window. Most tests
 * open a window first, trigger a route or dialog, let it settle and then assert. One test opens no
 * window, to cover the case where there is no navigator to show anything. The window width picks
 * the layout, with 900 as the boundary between phone and desktop.
 */
#include <QLabel>

#include "shared/widgets/bars/app_bottom_nav_widget.h"

#include "account_fixture.h"
#include "presentation/account/app_popup.h"
#include "presentation/account/crm_integration_pop_up_widget.h"
#include "presentation/account/main_app_router.h"
#include "presentation/shell/desktop_shell.h"
#include "presentation/shell/main_included_page.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "super_domain/usecases/current_user_use_cases.h"

using namespace account_test;
using namespace presentation;

namespace {

class RouterTest : public AccountTest {};

TEST_F(RouterTest, DesktopDialogSizesFollowTheWindowHeight) {
    struct Case {
        int screenHeight;
        QSize settings, deviceManager;
    };
    // At 700 both dialogs are 80 shorter than the window. At 400 and 1200 each dialog has its own
    // limits: 400 and 760 for the settings, 360 and 680 for the device manager. At 400 the
    // settings dialog is therefore as tall as the window.
    const QList<Case> cases = {
        {700, {520, 620}, {560, 620}}, {400, {520, 400}, {560, 360}}, {1200, {520, 760}, {560, 680}}};
    for (const Case& c : cases) {
        EXPECT_EQ(MainAppRouter::dialogSize(DesktopDialog::settings, c.screenHeight), c.settings) << c.screenHeight;
        EXPECT_EQ(MainAppRouter::dialogSize(DesktopDialog::deviceManager, c.screenHeight), c.deviceManager)
            << c.screenHeight;

        // Shown in a window of that height: exactly that size, centred.
        openWindow(kDesktopWidth, c.screenHeight);
        auto* page = new QWidget;
        MainAppRouter::openDesktopDialog(DesktopDialog::deviceManager, page);
        settle();
        // The router puts the page straight into a frame, so the page's parent is the sized
        // dialog, and that frame's parent is what receives the Escape key below.
        const QWidget* frame = page->parentWidget();
        EXPECT_EQ(frame->size(), c.deviceManager);
        // QRect::center() uses the inclusive bottom edge, hence the tolerance of 1: a frame 620
        // high at y 40 in a 700 window gives (40 + 659) / 2 = 349, not 350.
        EXPECT_NEAR(frame->geometry().center().y(), c.screenHeight / 2, 1) << c.screenHeight;
        EXPECT_NEAR(frame->geometry().center().x(), kDesktopWidth / 2, 1);
        // Escape closes the dialog.
        QTest::keyClick(frame->parentWidget(), Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    }
}

TEST_F(RouterTest, SuperMainPageReplacesEveryRouteWithTheWorkspaceInTheLayoutOfTheWidth) {
    openWindow(kPhoneWidth);
    // The office is not under test here.
    presentation::workspaceSlots()->officePane = [](QWidget* parent) {
        return new QLabel(QStringLiteral("office"), parent);
    };
    shared::AppRouter::pushSlideRightAny(new QWidget, {.pageName = "onboarding"});
    shared::AppRouter::pushSlideRightAny(new QWidget, {.pageName = "sign_in"});
    MainAppRouter::openSuperMainPage();
    settle();
    EXPECT_EQ(m_navigator->routeNames(), QStringList{"MainIncludedPage"});
    auto* page = m_window->findChild<MainIncludedPage*>();
    ASSERT_NE(page, nullptr);
    // The same page object is resized from phone to desktop width, so it has to switch layout in
    // place without being opened again.
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        m_window->resize(width, 800);
        m_navigator->resize(width, 800);
        settle();
        EXPECT_EQ(page->showsDesktop(), width >= 900) << width;
        EXPECT_EQ(page->bottomBar() && page->bottomBar()->isVisible(), width < 900) << width;
    }
}

TEST_F(RouterTest, SignInPageWithRemoveUntilIsTheOnlyRoute) {
    openWindow(kPhoneWidth);
    shared::AppRouter::pushSlideRightAny(new QWidget, {.pageName = "onboarding"});
    MainAppRouter::openSignInPage();
    EXPECT_EQ(m_navigator->routeNames(), (QStringList{"onboarding", "sign_in"}));
    // (With an e-mail the page would look up its organisations, which this
    // fixture does not provide.)
    MainAppRouter::openSignInPage(std::nullopt, std::nullopt, true);
    EXPECT_EQ(m_navigator->routeNames(), QStringList{"sign_in"});
}

// There is no openWindow() call here, so the router has no navigator to push onto.
TEST_F(RouterTest, WithoutNavigatorNothingOpens) {
    MainAppRouter::openSuperMainPage();
    MainAppRouter::openResetPasswordPage("t");
    auto* page = new QWidget;
    // The caller gives up the page even when nothing opens. The pointer is checked without a turn
    // of the event loop, so the router has to delete the page before it returns.
    QPointer<QWidget> alive(page);
    MainAppRouter::openDesktopDialog(DesktopDialog::settings, page);
    EXPECT_TRUE(alive.isNull());
}

class CrmPopUpTest : public AccountTest {};

TEST_F(CrmPopUpTest, ConfirmRunsAfterClosingInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        openWindow(width);
        int confirmed = 0;
        // Starts at -1 so that an action that never ran cannot pass for one that ran at depth 0.
        int depthWhenConfirmed = -1;
        AppPopup::openCrmIntegrationPopUpWidgetPopUp(
            [&] {
                ++confirmed;
                depthWhenConfirmed = m_navigator->depth();
            },
            QStringLiteral("2.4.1"));
        settle();
        auto* popup = m_window->findChild<CrmIntegrationPopUpWidget*>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->versionPill(), nullptr);
        EXPECT_TRUE(popup->versionPill()->findChild<QLabel*>()->text().contains("2.4.1"));
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_crm_integration_phone" : "account_crm_integration_desktop");

        click(popup->buttons()->confirmButton()->bouncing());
        EXPECT_EQ(confirmed, 1);
        EXPECT_EQ(depthWhenConfirmed, 0) << "the sheet is closed before the action runs";
        settle();
    }
}

TEST_F(CrmPopUpTest, CancelAndDismissRunNothingAndNoVersionNoPill) {
    openWindow(kPhoneWidth);
    int confirmed = 0;
    AppPopup::openCrmIntegrationPopUpWidgetPopUp([&] { ++confirmed; }, std::nullopt);
    settle();
    auto* popup = m_window->findChild<CrmIntegrationPopUpWidget*>();
    ASSERT_NE(popup, nullptr);
    // Without a version the pill is not created at all, rather than created and hidden.
    EXPECT_EQ(popup->versionPill(), nullptr);
    click(popup->buttons()->cancelButton()->bouncing());
    EXPECT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));

    AppPopup::openCrmIntegrationPopUpWidgetPopUp([&] { ++confirmed; }, std::nullopt);
    settle();
    // The point near the route's corner lies outside the sheet, so the click counts as a
    // dismissal.
    QTest::mouseClick(m_navigator->topRoute()->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    settle();
    // The counter is shared by both popups and read after a last settle, so a late callback from
    // either one would show here.
    EXPECT_EQ(confirmed, 0);
}

}  // namespace
