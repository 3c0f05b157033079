/*
 * Drives snack bars through AppRouter in a shown window and checks each card's text, colours,
 * place and ways of leaving. A test opens a window with the fixture, asks AppRouter for a card and
 * picks it up from TopSnackBar::current(), which holds the newest card and is null once a tapped
 * one has gone. Entry, bounce and exit run on the event loop, so the tests poll it with
 * processEventsUntil before they check a state that takes time to reach.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <QLabel>
#include <QTest>

#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/framework/app_router.h"
#include "shared/framework/snack_bar.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {
// Waits until the entering card has settled in place.
void waitUntilShown(const TopSnackBar* bar) {
    // A fatal assertion returns only from this helper: after a timeout the test is marked failed,
    // but its next lines still run.
    ASSERT_TRUE(processEventsUntil([&] { return bar->isStaying(); }));
}
}  // namespace

using SnackBars = FrameworkTest;

TEST_F(SnackBars, ErrorAndSuccessCardsOnAWideWindow) {
    Navigator* nav = openWindow(1000, 640);
    auto* page = new QLabel("Contacts", nav);
    page->setGeometry(nav->rect());
    page->setAlignment(Qt::AlignCenter);
    page->show();

    AppRouter::showSnackBar(nav, QString("not_found"), true);
    TopSnackBar* error = TopSnackBar::current();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->card()->message(), "Not found");  // translated
    EXPECT_EQ(error->card()->background(), QColor::fromRgba(0xFFCF2A2A));
    EXPECT_EQ(error->card()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    waitUntilShown(error);
    const QRect rest = error->restingCardRect();
    EXPECT_EQ(rest.width(), 380);
    // QRect::right() is left + width - 1, hence the extra 1. A 380 wide card with a 16 gap covers
    // x 604 to 983 in a 1000 wide window.
    EXPECT_EQ(rest.right(), 1000 - 16 - 1);
    EXPECT_EQ(rest.bottom(), 640 - 16 - 1);
    // The widget is larger than its card by kShadow on each side, so its geometry is shrunk by
    // that much before it is compared with the card's place.
    EXPECT_EQ(error->geometry().adjusted(CustomSnackBar::kShadow, CustomSnackBar::kShadow, -CustomSnackBar::kShadow,
                                         -CustomSnackBar::kShadow),
              rest);
    saveScreenshot(m_window.get(), "snackbar_error");

    // A second card replaces the first at once.
    QPointer<TopSnackBar> first = error;
    AppRouter::showSnackBar(nav, QString("Saved. Your changes are visible to the whole team."));
    // Either outcome counts as replaced, as the old card may be deleted already or only hidden by
    // now. The QPointer turns null on deletion, so asking is valid in both cases.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    TopSnackBar* success = TopSnackBar::current();
    EXPECT_EQ(success->card()->message(), "Saved. Your changes are visible to the whole team.");
    EXPECT_EQ(success->card()->background(), QColor::fromRgba(0xFF0FB16C));
    EXPECT_EQ(success->card()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(success->card()->textStyle().color, QColor(Qt::white));
    waitUntilShown(success);
    saveScreenshot(m_window.get(), "snackbar_success");

    // No message means no new card, and the one on show stays.
    AppRouter::showSnackBar(nav, std::nullopt);
    EXPECT_EQ(TopSnackBar::current(), success);
}

TEST_F(SnackBars, NarrowWindowCardSpansTheWidth) {
    Navigator* nav = openWindow(412, 700);
    AppRouter::showSnackBar(nav, QString("Copied"));
    const QRect rest = TopSnackBar::current()->restingCardRect();
    EXPECT_EQ(rest.left(), 16);
    // One gap of 16 on each side: 412 - 32 = 380.
    EXPECT_EQ(rest.width(), 412 - 32);
}

TEST_F(SnackBars, ATapBouncesThenSlidesTheCardOut) {
    Navigator* nav = openWindow(800, 600);
    AppRouter::showSnackBar(nav, QString("Tap me"));
    QPointer<TopSnackBar> bar = TopSnackBar::current();
    waitUntilShown(bar);
    QTest::mousePress(bar->card(), Qt::LeftButton, {}, bar->card()->rect().center());
    // The held card shrinks towards 0.96. The check needs a tolerance because the scale is
    // animated and compared as a floating-point value.
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(bar->card()->scale() - 0.96) < 0.005; }))
        << bar->card()->scale();
    // Started before the release, so the measured time cannot miss the beginning of the bounce.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseRelease(bar->card(), Qt::LeftButton, {}, bar->card()->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return bar.isNull() || !bar->isVisible(); }, std::chrono::seconds(3)));
    EXPECT_GE(clock.elapsed(), TopSnackBar::kBounceMs);  // the bounce settles before the card leaves
    EXPECT_EQ(TopSnackBar::current(), nullptr);
}

TEST_F(SnackBars, ASwipeDownDismissesAndTheCardLeavesByItselfAfterThreeSeconds) {
    Navigator* nav = openWindow(800, 600);
    AppRouter::showSnackBar(nav, QString("Swipe me"));
    QPointer<TopSnackBar> bar = TopSnackBar::current();
    waitUntilShown(bar);
    const QPoint start = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    // A move has no button of its own, so the held left button is given in the buttons argument.
    // The local and global positions describe the same point, 60 px below the press.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(0, 60), bar->mapToGlobal(start + QPoint(0, 60)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(0, 60));
    // Leaving has to begin within the release itself, as no events are processed in between.
    EXPECT_TRUE(bar->isLeaving());
    ASSERT_TRUE(processEventsUntil([&] { return bar.isNull() || !bar->isVisible(); }, std::chrono::seconds(4)));

    // Left alone, a card is gone 1200 + 3000 + 550 ms after it was shown.
    AppRouter::showSnackBar(nav, QString("Wait"));
    QPointer<TopSnackBar> waiting = TopSnackBar::current();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(processEventsUntil([&] { return waiting.isNull() || !waiting->isVisible(); }, std::chrono::seconds(8)));
    // Animations may catch up after a stalled loop; the 3 s stay is a timer and never ends early.
    EXPECT_GE(clock.elapsed(), TopSnackBar::kDisplayMs + TopSnackBar::kReverseMs);
    // With the figures above, the card must go between 3000 + 550 = 3550 ms and 4750 + 1500 = 6250
    // ms. The 8 s wait is longer than both, so a late card fails here with its time shown.
    EXPECT_LE(clock.elapsed(), TopSnackBar::kForwardMs + TopSnackBar::kDisplayMs + TopSnackBar::kReverseMs + 1500);
}
