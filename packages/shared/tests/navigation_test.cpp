/*
 * Drives pages, sheets and dialogs through a real window and checks what the user sees and what
 * each route returns. A test opens a window, starts a route through AppRouter or the Navigator,
 * and usually hands the route's task to collect, which fills a Pending when the route ends. Input
 * is then simulated and the event loop is run until done is set, because routes end some time
 * after the action that closes them. The Pending objects live on the test's stack, so a test that
 * leaves routes open tears down the window before it returns.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "common/service_locator.h"
#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/framework/app_router.h"
#include "shared/popups/app_popup.h"
#include "shared/theme/text_styles.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {

// Sheet content: a title, a line of text and a button that closes the sheet with "picked".
QWidget* sheetContent(QPushButton** button = nullptr) {
    // Built without a parent; the route it is handed to places it in the window. The optional
    // button pointer is only good while that content exists.
    auto* content = new QWidget;
    content->setObjectName("sheetContent");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    auto* title = new QLabel("Choose a language");
    TextStyles::bold.style({.size = 20}).applyTo(title);
    auto* text = new QLabel("The interface texts switch at once. You can change this later in the settings.");
    // Wrapping lets the same text fit both the 460 pixel dialog and a 420 pixel window.
    text->setWordWrap(true);
    TextStyles::regular.style({.size = 16}).applyTo(text);
    auto* pick = new QPushButton("Română");
    pick->setObjectName("pick");
    pick->setMinimumHeight(44);
    // The button is also the context object, so the connection ends with it. The value is made a
    // QString, the type the tests await with showSheet<QString>.
    QObject::connect(pick, &QPushButton::clicked, pick, [pick] { AppRouter::pop(pick, QString("picked")); });
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(pick);
    if (button) *button = pick;
    return content;
}

// Tells "still open" from "closed without a result": a dismissed route leaves value empty but sets
// done, so value alone could not show that it ended.
template <class T>
struct Pending {
    bool done = false;
    std::optional<T> value;
};

// A QCoro task starts running at once, so if the awaited task is already complete, done is true
// when collect returns. The task is taken by value and kept in the coroutine's frame; into is a
// reference and must outlive the route. Callers drop the returned task and the coroutine still
// finishes.
template <class T>
QCoro::Task<> collect(QCoro::Task<std::optional<T>> task, Pending<T>& into) {
    // The value is stored before done is set, so whoever sees done can read the result.
    into.value = co_await std::move(task);
    into.done = true;
}

// Searches all levels below root and gives null when nothing matches. While two layers with the
// same object name exist it cannot pick the upper one.
QWidget* findNamed(QWidget* root, const char* name) { return root->findChild<QWidget*>(QString::fromLatin1(name)); }

}  // namespace

using Navigation = FrameworkTest;

// Checks both sides of the limit: 899 is still narrow, 900 is already desktop. The layout is asked
// for straight after the resize, and a null context counts as narrow.
TEST_F(Navigation, DesktopLayoutStartsAt900) {
    openWindow(899, 600);
    EXPECT_FALSE(isDesktopLayout(AppRouter::currentContext()));
    m_window->resize(900, 600);
    EXPECT_TRUE(isDesktopLayout(AppRouter::currentContext()));
    EXPECT_FALSE(isDesktopLayout(nullptr));
}

TEST_F(Navigation, WideWindowShowsTheSheetAsADialogThatClosesWithItsResult) {
    Navigator* nav = openWindow(1200, 800);
    QPushButton* pick = nullptr;
    Pending<QString> result;
    // The argument is evaluated first, so pick is set before the sheet opens. The barrier and
    // frame are looked up without running the event loop, so showSheet must build them within the
    // call.
    collect(AppRouter::showSheet<QString>(sheetContent(&pick), {.backgroundColor = QColor(Qt::red)}), result);
    QWidget* barrier = findNamed(nav, "dialogBarrier");
    ASSERT_NE(barrier, nullptr);
    QWidget* frame = findNamed(barrier, "desktopSheetFrame");
    ASSERT_NE(frame, nullptr);
    framework_test::settle();
    EXPECT_EQ(frame->width(), 460);
    // Centred: with a barrier 1200 wide the left edge is at (1200 - 460) / 2 = 370.
    EXPECT_EQ(frame->geometry().left(), (barrier->width() - 460) / 2);
    const auto* route = dynamic_cast<const ModalRoute*>(nav->topRoute());
    ASSERT_NE(route, nullptr);
    // No barrier colour was passed, so this is the default: black with alpha 0x66, 102 of 255 or
    // 40 percent. fromRgba is needed because QColor's constructor from a QRgb ignores the alpha.
    EXPECT_EQ(route->options().barrierColor, QColor::fromRgba(0x66000000));
    EXPECT_TRUE(route->options().barrierDismissible);
    saveScreenshot(m_window.get(), "sheet_dialog_desktop");

    QTest::mouseClick(pick, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return result.done; }));
    EXPECT_EQ(result.value, "picked");
    EXPECT_EQ(nav->depth(), 0);
}

TEST_F(Navigation, BarrierClosesTheDialogOnlyWhenDismissible) {
    Navigator* nav = openWindow(1000, 700);
    Pending<QString> kept;
    collect(AppRouter::showSheet<QString>(sheetContent(), {.isDismissible = false}), kept);
    framework_test::settle();
    // The dialog is centred, 460 wide in a window of 1000, so it starts at 270 and a point near
    // the corner hits only the barrier.
    QTest::mouseClick(findNamed(nav, "dialogBarrier"), Qt::LeftButton, {}, QPoint(10, 10));
    framework_test::settle();
    EXPECT_FALSE(kept.done);
    // The option blocks the barrier, not the code: a pop from the program still closes the dialog.
    nav->pop();
    ASSERT_TRUE(processEventsUntil([&] { return kept.done; }));

    Pending<QString> dismissed;
    collect(AppRouter::showSheet<QString>(sheetContent(), {.barrierColor = QColor::fromRgba(0x73101828)}), dismissed);
    framework_test::settle();
    // The first dialog's barrier may still be in the tree while it goes away, so the newest one,
    // last in child order, is taken instead of the first match.
    QWidget* barrier = nav->findChildren<QWidget*>("dialogBarrier").last();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(processEventsUntil([&] { return dismissed.done; }));
    EXPECT_EQ(dismissed.value, std::nullopt);
}

TEST_F(Navigation, NarrowWindowShowsABottomSheet) {
    Navigator* nav = openWindow(420, 760);
    Pending<QString> result;
    collect(AppRouter::showSheet<QString>(sheetContent()), result);
    framework_test::settle();
    QWidget* barrier = findNamed(nav, "sheetBarrier");
    ASSERT_NE(barrier, nullptr);
    QWidget* content = findNamed(barrier, "bottomSheetFrame");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->width(), 420);
    // QRect::bottom() is top + height - 1, so a sheet that touches the lower edge ends at the
    // barrier's height less one.
    EXPECT_EQ(content->geometry().bottom(), barrier->height() - 1);
    saveScreenshot(m_window.get(), "sheet_bottom_narrow");

    // Dragged down far enough, the sheet closes without a result.
    const QPoint start = content->geometry().center();
    // The drag goes to the barrier itself, although the point lies over the sheet; QTest delivers
    // to the widget it is given.
    QTest::mousePress(barrier, Qt::LeftButton, {}, start);
    // Built by hand because QTest::mouseMove takes no buttons. A move carries NoButton as its
    // cause and the left button as held; without the latter it would not look like a drag.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(0, 200), barrier->mapToGlobal(start + QPoint(0, 200)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(barrier, &move);
    QTest::mouseRelease(barrier, Qt::LeftButton, {}, start + QPoint(0, 200));
    ASSERT_TRUE(processEventsUntil([&] { return result.done; }));
    EXPECT_EQ(result.value, std::nullopt);
}

TEST_F(Navigation, PushedPagesFadeAndReturnTheirResult) {
    Navigator* nav = openWindow(800, 600);
    // A page pushed without a name gets the current time in milliseconds as its name, so it must
    // lie between the two clock readings. A name that is no number would convert to 0 and fail the
    // lower bound.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    Pending<int> result;
    auto* page = new QLabel("page");
    collect(AppRouter::pushSlideRight<int>(page), result);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(nav->depth(), 1);
    const qint64 name = nav->topRoute()->settings().name.toLongLong();
    EXPECT_GE(name, before);
    EXPECT_LE(name, after);

    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // Read before the event loop has run, while the fade has hardly begun. The effect is taken off
    // the page when the fade ends, which is what the wait below looks for.
    EXPECT_LT(effect->opacity(), 1.0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(processEventsUntil([&] { return page->graphicsEffect() == nullptr; }));
    // Half the nominal time leaves slack, since the clock starts a little after the push, yet
    // still catches a fade that is skipped.
    EXPECT_GE(clock.elapsed(), PageRoute::kForwardMs / 2);

    nav->pop(42);
    ASSERT_TRUE(processEventsUntil([&] { return result.done; }));
    EXPECT_EQ(result.value, 42);
}

// The page a view opens on is there with its first frame, without the fade;
// it still returns its result, and a page pushed over it fades in as usual.
TEST_F(Navigation, TheInitialPageShowsWithoutAFade) {
    Navigator* nav = openWindow(800, 600);
    Pending<int> result;
    auto* home = new QLabel("home");
    // pushInitial yields a std::any instead of an optional, so collect does not fit. An empty any
    // leaves value unset, and any_cast throws if the result is not an int. The lambda captures
    // nothing and gets all it needs as parameters, which stay in the coroutine's frame after the
    // lambda is gone.
    const auto collectAny = [](QCoro::Task<std::any> task, Pending<int>& into) -> QCoro::Task<> {
        const std::any value = co_await std::move(task);
        if (value.has_value()) into.value = std::any_cast<int>(value);
        into.done = true;
    };
    collectAny(nav->pushInitial(AppRouter::pageRoute(home, {QStringLiteral("/"), {}})), result);
    ASSERT_EQ(nav->depth(), 1);
    // Checked with no turn of the event loop since the push, so the page has to be placed, visible
    // and without an effect by the time pushInitial returns.
    EXPECT_EQ(home->graphicsEffect(), nullptr);
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(home->geometry(), nav->rect());

    auto* next = new QLabel("next");
    AppRouter::pushSlideRight<int>(next);
    EXPECT_NE(qobject_cast<QGraphicsOpacityEffect*>(next->graphicsEffect()), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return next->graphicsEffect() == nullptr && !home->isVisible(); }))
        << "the page below goes once the one above has faded in";

    // The two pops follow each other without a wait: the first takes next off the stack at once,
    // so the second reaches home and hands it the 7.
    nav->pop();
    nav->pop(7);
    ASSERT_TRUE(processEventsUntil([&] { return result.done; }));
    EXPECT_EQ(result.value, 7);
}

TEST_F(Navigation, RemoveUntilDropsTheRoutesBelowUntilThePredicateHolds) {
    Navigator* nav = openWindow(800, 600);
    Pending<int> home, a, b;
    collect(AppRouter::pushSlideRight<int>(new QLabel("home"), {.pageName = "home"}), home);
    collect(AppRouter::pushSlideRight<int>(new QLabel("a"), {.pageName = "a"}), a);
    collect(AppRouter::pushSlideRight<int>(new QLabel("b"), {.pageName = "b"}), b);
    Pending<int> top;
    // The search goes down from the new page: b and a do not match and are removed, home matches
    // and stays together with anything below it.
    collect(AppRouter::pushSlideRight<int>(new QLabel("top"),
                                           {.pageName = "top",
                                            .predicate = [](const Route& r) { return r.settings().name == "home"; },
                                            .removeUntil = true}),
            top);
    // The stack is already right when the push returns, while the tasks of the removed pages
    // finish later and are waited for.
    EXPECT_EQ(nav->routeNames(), (QStringList{"home", "top"}));
    ASSERT_TRUE(processEventsUntil([&] { return a.done && b.done; }));
    EXPECT_FALSE(home.done);
    // Closing the window ends the routes still open.
    AppRouter::setNavigator(nullptr);
    // The router has let go of the navigator first, so it does not keep a pointer to one that goes
    // with the window. The Pending objects are still in scope, as collect writes to them now.
    m_window.reset();
    ASSERT_TRUE(processEventsUntil([&] { return home.done && top.done; }));
}

// No window is opened here. The event loop is not run either, so the tasks must be complete when
// the calls return; otherwise a caller would wait for a route that never opened.
TEST_F(Navigation, WithoutANavigatorNothingOpens) {
    Pending<int> pushed;
    collect(AppRouter::pushSlideRight<int>(new QLabel("x")), pushed);
    EXPECT_TRUE(pushed.done);
    Pending<QString> sheet;
    collect(AppRouter::showSheet<QString>(sheetContent()), sheet);
    EXPECT_TRUE(sheet.done);
    AppRouter::showSnackBar(nullptr, QString("hello"));
    EXPECT_EQ(TopSnackBar::current(), nullptr);
}

// The app-wide navigator belongs to the service locator's wiring: a fresh
// locator has none, so nothing opens on the window of the one before.
TEST_F(Navigation, AFreshWiringHasNoAppWideNavigatorOfTheOneBefore) {
    Navigator* nav = openWindow(1200, 800);
    ASSERT_EQ(AppRouter::navigator(), nav);

    // The window stays open across the reset; only the router's link to its navigator is dropped.
    common::ServiceLocator::instance().reset();
    EXPECT_EQ(AppRouter::navigator(), nullptr);
    EXPECT_EQ(AppRouter::currentContext(), nullptr);
    Pending<int> pushed;
    auto* page = new QLabel("x");
    page->setObjectName("lostPage");
    collect(AppRouter::pushSlideRight<int>(page), pushed);
    EXPECT_TRUE(pushed.done);
    // Looked up by name instead of through page, so the check does not rely on the widget still
    // existing.
    EXPECT_EQ(findNamed(nav, "lostPage"), nullptr);

    AppRouter::setNavigator(nav);
    EXPECT_EQ(AppRouter::navigator(), nav);
}

namespace {

// Escape as a person presses it: to whatever has the keyboard focus.
void pressKey(Qt::Key key) {
    // Null when no window of the application is active. The ASSERT only leaves this helper: the
    // failure is recorded, but the calling test carries on.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(focused, key);
}

}  // namespace

// Escape closes the top layer only, from whatever has the focus inside it, and
// keeps doing so after a sheet over a dialog closed: the focus comes back.
TEST_F(Navigation, EscapeClosesTheTopLayerAlsoAfterASheetAboveItClosed) {
    Navigator* nav = openWindow(1200, 800);
    Pending<int> home, page;
    collect(AppRouter::pushSlideRight<int>(new QLabel("home")), home);
    collect(AppRouter::pushSlideRight<int>(new QLabel("page")), page);
    framework_test::settle();
    QPushButton* pick = nullptr;
    Pending<QString> dialog;
    collect(AppRouter::showSheet<QString>(sheetContent(&pick)), dialog);
    framework_test::settle();
    // Gives the dialog a known focus before the sheet covers it, so that its return can be checked
    // later.
    pick->setFocus();
    Pending<QString> sheet;
    collect(AppRouter::showSheet<QString>(sheetContent()), sheet);
    framework_test::settle();
    // Four layers from bottom to top: home, page, dialog, sheet. Each Escape below may take off
    // just one.
    ASSERT_EQ(nav->depth(), 4);

    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return sheet.done; }));
    EXPECT_FALSE(dialog.done);
    EXPECT_EQ(QApplication::focusWidget(), pick) << "the focus goes back where it was";
    framework_test::settle();

    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return dialog.done; }));
    EXPECT_EQ(dialog.value, std::nullopt);
    framework_test::settle();
    // The pushed page goes back; the page the view opens on stays.
    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return page.done; }));
    framework_test::settle();
    pressKey(Qt::Key_Escape);
    framework_test::settle();
    // The last Escape met the lowest route, which must not close, or the window would be left
    // empty.
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_FALSE(home.done);

    // A dialog that the barrier may not close stays on Escape too.
    Pending<QString> kept;
    collect(AppRouter::showSheet<QString>(sheetContent(), {.isDismissible = false}), kept);
    framework_test::settle();
    pressKey(Qt::Key_Escape);
    framework_test::settle();
    EXPECT_FALSE(kept.done);
    EXPECT_EQ(nav->depth(), 2);
    // Closing the window ends the routes still open, while what they report
    // to is still here.
    AppRouter::setNavigator(nullptr);
    m_window.reset();
    ASSERT_TRUE(processEventsUntil([&] { return home.done && kept.done; }));
}

// Enter that no control takes presses the dialog's default button ("Log out");
// on another focused button it presses that one.
TEST_F(Navigation, EnterPressesTheDefaultButtonOfAConfirmation) {
    openWindow(1200, 800);
    int confirmed = 0;
    AppPopup::openConfirmPopup(QStringLiteral("Log out"), QStringLiteral("You will need to log in again."),
                               QStringLiteral("Log out"), [&] {
                                   // The callback closes the popup itself. The depth of 1 checked
                                   // further down, with the second popup open, shows that this one
                                   // has gone.
                                   ++confirmed;
                                   AppRouter::pop(AppRouter::currentContext());
                               });
    framework_test::settle();
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return confirmed == 1; }, 1000));
    framework_test::settle();

    AppPopup::openConfirmPopup(QStringLiteral("Log out"), QStringLiteral("You will need to log in again."),
                               QStringLiteral("Log out"), [&] { ++confirmed; });
    framework_test::settle();
    Navigator* nav = AppRouter::navigator();
    ASSERT_EQ(nav->depth(), 1);
    QWidget* cancel = nav->findChild<QWidget*>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    cancel->setFocus();
    // Key_Enter is the keypad's key and Key_Return the main one; the test uses one of each, so
    // both have to work.
    pressKey(Qt::Key_Enter);
    EXPECT_TRUE(processEventsUntil([&] { return nav->depth() == 0; })) << "Cancel took the key and closed";
    // Still 1 from the first popup: the key pressed Cancel and did not reach the default button as
    // well.
    EXPECT_EQ(confirmed, 1);
}

// A dialog of a fixed size stays inside a window that shrinks under it, with
// its corners on screen, and takes its size again when the window grows.
TEST_F(Navigation, AFixedSizeDialogFollowsTheWindowSize) {
    Navigator* nav = openWindow(1600, 1000);
    ModalRoute::Options options;
    options.fixedSize = QSize(520, 760);
    auto* content = new QLabel("settings");
    // The route is owned by the navigator from here on; content stays a plain pointer, read only
    // while the dialog is open.
    nav->push(std::make_unique<ModalRoute>(content, options, RouteSettings{QStringLiteral("settings"), {}}));
    framework_test::settle();
    EXPECT_EQ(content->size(), QSize(520, 760));
    // At 420 x 800 only the width is short: 420 - 48 = 372 wide and the full 760 high. At 420 x
    // 500 both are: 372 x 452. The last size has room again, so 520 x 760 must return.
    for (const QSize window : {QSize(420, 800), QSize(420, 500), QSize(1600, 1000)}) {
        m_window->resize(window);
        // The navigator is sized directly too, so the check does not depend on when the window
        // passes its new size on.
        nav->resize(window);
        testing_support::flushEvents();
        const QRect inside = content->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), window).contains(inside)) << window.width() << "x" << window.height();
        EXPECT_EQ(inside.left(), (window.width() - inside.width()) / 2);
        // A side that does not fit keeps 24 pixels from the window's edges.
        EXPECT_EQ(inside.width(), 520 <= window.width() ? 520 : window.width() - 48);
        EXPECT_EQ(inside.height(), 760 <= window.height() ? 760 : window.height() - 48);
    }
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
}

// The click that closes a dialog on its barrier stays there: a quick second
// click (the rest of a double click) does not press what lies beneath; once
// the double-click time is over, clicks reach it again.
TEST_F(Navigation, TheBarrierClickThatClosesADialogIsNotPassedOn) {
    Navigator* nav = openWindow(1000, 700);
    // Created before the dialog, so the barrier lies over it. Its centre, (100, 40), is outside
    // the centred dialog.
    auto* below = new QPushButton("Join", nav);
    below->setGeometry(20, 20, 160, 40);
    below->show();
    int joined = 0;
    QObject::connect(below, &QPushButton::clicked, below, [&] { ++joined; });
    Pending<QString> dialog;
    collect(AppRouter::showSheet<QString>(sheetContent()), dialog);
    framework_test::settle();
    // Clicks go to the window, not to a widget, so Qt itself picks the widget under the point. A
    // click sent to the button would bypass the barrier and prove nothing.
    QWindow* window = m_window->windowHandle();
    const QPoint onButton = below->mapTo(m_window.get(), below->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, onButton);
    ASSERT_TRUE(processEventsUntil([&] { return dialog.done; }));
    // The second click comes as the dialog has faded out, well inside the double-click time.
    const QPointer<QWidget> content = nav->findChild<QWidget*>("sheetContent");
    // Ends at the first sign that the dialog is no longer seen: content deleted (the QPointer
    // turns null), content hidden, or barrier gone.
    ASSERT_TRUE(processEventsUntil(
        [&] { return !content || !content->isVisible() || nav->findChildren<QWidget*>("dialogBarrier").isEmpty(); }));
    QTest::mouseClick(window, Qt::LeftButton, {}, onButton);
    testing_support::flushEvents();
    EXPECT_EQ(joined, 0);
    // The barrier outlasts the visible dialog to catch late clicks; once it has left the tree, the
    // same click must reach the button.
    ASSERT_TRUE(processEventsUntil([&] { return nav->findChildren<QWidget*>("dialogBarrier").isEmpty(); }));
    QTest::mouseClick(window, Qt::LeftButton, {}, onButton);
    EXPECT_TRUE(processEventsUntil([&] { return joined == 1; }));
}
