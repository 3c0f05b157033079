/*
 * Opens dialogs and sheets in a test window through the popup and router helpers, then closes them
 * by button, Escape or a press outside. The navigator's depth tells whether a popup is open: 1
 * while it stands, 0 once it has gone. settle() comes between opening a popup and looking for its
 * widgets. Asynchronous confirms wait on a Completer that the test finishes itself, so it can look
 * at the sheet while the work is running.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "common/completer.h"
#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/popups/action_popup_widget.h"
#include "shared/popups/app_popup.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "testing/log_capture.h"

using namespace shared;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// Gives the first visible match, or null when there is none. A widget under a hidden parent
// doesn't count as visible, so leftovers of closed popups are passed over.
template <class T>
T* findShown(QWidget* root, const QString& name = {}) {
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

using framework_test::settle;

}  // namespace

using Popups = FrameworkTest;

TEST_F(Popups, ActionPopupShowsARedConfirmAndCancelClosesBeforeCallingBack) {
    Navigator* nav = openWindow(500, 800);
    bool confirmed = false;
    AppPopup::actionPopup(
        "confirm", "select_date", [&] { confirmed = true; }, "save");
    settle();
    auto* popup = findShown<ActionPopupWidget>(m_window.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->confirmButton()->text(), "Confirm");
    const QImage button = popup->confirmButton()->grab().toImage();
    // The sample lies 12 logical pixels from the left edge at half height. The grabbed image is
    // measured in device pixels, so at a ratio of 2 this is column 24, while its height is already
    // in device pixels.
    const QColor fill = button.pixelColor(int(12 * button.devicePixelRatio()), button.height() / 2);
    // Limits instead of an exact colour let the shade change as long as it stays clearly red.
    EXPECT_GT(fill.red(), 150);
    EXPECT_LT(fill.green(), 110);
    EXPECT_LT(fill.blue(), 110);
    // A phone layout shows a bottom sheet at the window's bottom edge.
    QWidget* frame = findShown<QWidget>(m_window.get(), "bottomSheetFrame");
    ASSERT_NE(frame, nullptr);
    // On a loaded machine the slide-in can outlast the pause above.
    processEventsUntil([&] { return frame->geometry().bottom() == nav->height() - 1; }, std::chrono::seconds(3));
    // QRect::bottom() is the last row inside the rectangle, so a frame that touches the edge of an
    // 800 high navigator ends at 799. The wait above uses the same condition; repeating it here
    // reports the real value if the wait ran out.
    EXPECT_EQ(frame->geometry().bottom(), nav->height() - 1);
    saveScreenshot(m_window.get(), "action_popup_phone");

    QTest::mouseClick(popup->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(nav->depth(), 0);

    int cancels = 0;
    // No depth is -1, so the 0 expected below proves both that the callback ran and that the sheet
    // had already left the navigator by then.
    int depthAtCancel = -1;
    AppRouter::showSheetAny(new ActionPopupWidget({.title = "save", .text = "cancel", .onCancelSync = [&] {
                                                       ++cancels;
                                                       depthAtCancel = nav->depth();
                                                   }}));
    settle();
    QTest::mouseClick(findShown<ActionPopupWidget>(m_window.get())->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(depthAtCancel, 0);

    // The desktop form: a centred dialog at most 460 wide.
    TearDown();
    // The second half starts from a fresh fixture. The popup, frame and nav taken from the first
    // window must not be used past this point; nav is set again on the next line.
    SetUp();
    nav = openWindow(1200, 800);
    AppPopup::actionPopup("confirm", "You will no longer see the messages of %{Design team%}.", {}, "Leave the group?");
    settle();
    QWidget* dialog = findShown<QWidget>(m_window.get(), "desktopSheetFrame");
    ASSERT_NE(dialog, nullptr);
    EXPECT_LE(dialog->width(), AppRouter::kDesktopSheetMaxWidth);
    // QRect::center() rounds down: a 460 wide dialog placed at 370 has its centre at 599, not 600,
    // which the tolerance of 2 allows for.
    EXPECT_NEAR(dialog->geometry().center().x(), nav->width() / 2, 2);
    EXPECT_NEAR(dialog->geometry().center().y(), nav->height() / 2, 2);
    saveScreenshot(m_window.get(), "action_popup_desktop");
}

TEST_F(Popups, AnAsyncConfirmKeepsTheSheetOpenUntilItCompletesAndAFailureKeepsItOpen) {
    Navigator* nav = openWindow();
    common::Completer<> done;
    bool fail = false;
    auto* popup = new ActionPopupWidget({.title = "save", .text = "cancel", .onConfirm = [&]() -> QCoro::Task<> {
                                             auto future = done.future();
                                             // The handler stays suspended here until the test
                                             // completes the future, which keeps the popup in its
                                             // running state.
                                             co_await std::move(future);
                                             if (fail) throw std::runtime_error("refused");
                                         }});
    AppRouter::showSheetAny(popup);
    settle();
    QTest::mouseClick(popup->confirmButton(), Qt::LeftButton);
    // Gives a sheet that closes too early the chance to do so before the depth is read.
    flushEvents();
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_TRUE(popup->isRunning());
    done.complete();
    ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));

    common::Completer<> second;
    fail = true;
    auto* again = new ActionPopupWidget({.title = "save", .text = "cancel", .onConfirm = [&]() -> QCoro::Task<> {
                                             auto future = second.future();
                                             co_await std::move(future);
                                             throw std::runtime_error("refused");
                                         }});
    AppRouter::showSheetAny(again);
    settle();
    QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    second.complete();
    // The depth must not change here, so it can't be waited for. The end of isRunning() shows that
    // the exception has reached the popup and been dealt with, and only then does a depth of 1
    // mean that the sheet stayed.
    ASSERT_TRUE(processEventsUntil([&] { return !again->isRunning(); }));
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(Popups, DialogsCloseOnEscapeAndOutsidePressesOnlyWhenDismissible) {
    Navigator* nav = openWindow();
    for (bool dismissible : {false, true}) {
        auto* card = new QLabel("card");
        card->setMinimumSize(300, 200);
        AppPopup::showDialog(card, dismissible, QStringLiteral("sessionExpired"));
        settle();
        ASSERT_EQ(nav->depth(), 1);
        EXPECT_EQ(nav->routeNames().last(), "sessionExpired");
        // Centred in the window.
        const QRect placed = card->geometry();
        EXPECT_NEAR(placed.center().x(), nav->width() / 2, 2);
        EXPECT_NEAR(placed.center().y(), nav->height() / 2, 2);

        QWidget* barrier = findShown<QWidget>(nav, "dialogBarrier");
        QTest::keyClick(barrier, Qt::Key_Escape);
        // The point is in the barrier's corner, far from the 300 by 200 card in the middle.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(nav->depth(), dismissible ? 0 : 1) << dismissible;
        // The dialog that refused both inputs is still open, and the next round expects a depth of
        // exactly 1 after opening its own.
        if (!dismissible) nav->pop();
        settle();
    }
    AppPopup::showDialog(new QLabel("named"));
    settle();
    // Without a name the route gets one that starts with "route", and without the flag the dialog
    // can be dismissed, as the Escape below shows.
    EXPECT_TRUE(nav->routeNames().last().startsWith("route"));
    QTest::keyClick(findShown<QWidget>(nav, "dialogBarrier"), Qt::Key_Escape);
    EXPECT_EQ(nav->depth(), 0);
}
