/*
 * Drives the reveal widget alone in a small column, then in its use for the password field on the
 * sign-in page. The column tests judge it from outside: the top of the row below equals the room
 * the reveal takes, so 0 means hidden and 60 fully shown. Layout and animation advance only while
 * the event loop runs, so checks on them poll with a time limit. The page test switches to code
 * mode and back and expects the same field object, text included.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "presentation/sign_in/reveal_widget.h"
#include "presentation/sign_in/sign_in_page.h"
#include "presentation/sign_in/social_auth_section_widget.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "sign_in_fixture.h"

using namespace presentation;

namespace {

// A column holding a reveal between two fixed rows.
struct Column {
    // Owns the widget tree: the raw pointers below are children of this window and stay valid only
    // as long as the column does.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    RevealWidget* reveal = nullptr;
    QWidget* below = nullptr;

    // With no spacing or margins, the row below starts exactly where the reveal ends. The final
    // stretch takes up what is left of the window, 300 - 60 - 20 = 220 pixels when shown, so
    // neither row is asked to fill it.
    Column(bool shown, RevealWidgetArgs args = {}) {
        window->resize(300, 300);
        auto* layout = new QVBoxLayout(window.get());
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* child = new QLabel(QStringLiteral("Revealed"));
        child->setFixedHeight(60);
        reveal = new RevealWidget(child, shown, args, window.get());
        layout->addWidget(reveal);
        below = new QWidget(window.get());
        below->setFixedHeight(20);
        layout->addWidget(below);
        layout->addStretch(1);
        window->show();
    }
    int belowTop() const { return below->geometry().top(); }
};

// Samples the reveal's height factor and opacity on every turn of the loop until `done`.
QList<std::pair<qreal, qreal>> samplesUntil(RevealWidget* reveal, const std::function<bool()>& done) {
    // Each pair is height factor first, opacity second. The sample is taken before `done` is
    // asked, so the state that ends the wait is in the list too.
    QList<std::pair<qreal, qreal>> samples;
    // A timeout is not reported here; the caller's checks on the samples and the final state have
    // to catch it.
    [[maybe_unused]] const bool ended = QTest::qWaitFor(
        [&] {
            samples << std::pair{reveal->heightFactor(), reveal->opacity()};
            return done();
        },
        3000);
    return samples;
}

}  // namespace

TEST(RevealWidget, AtScaleZeroItShowsAndHidesAtOnceAndHiddenTakesNoRoom) {
    shared::motion::setDurationScale(0);
    // The scale outlives this test, and a failed ASSERT returns early, so a scope guard restores
    // it on every way out.
    const auto restore = qScopeGuard([] { shared::motion::setDurationScale(1); });
    Column column(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return column.belowTop() == 60; }, 2000));
    column.reveal->setShown(false);
    // Read with no turn of the loop in between: at scale zero the change must be complete when
    // setShown() returns. Only the layout of the row below needs waiting for.
    EXPECT_FALSE(column.reveal->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return column.belowTop() == 0; }, 2000));
    column.reveal->setShown(true);
    EXPECT_TRUE(column.reveal->isVisible());
    EXPECT_EQ(column.reveal->opacity(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return column.belowTop() == 60; }, 2000));
    EXPECT_EQ(column.reveal->child()->graphicsEffect(), nullptr) << "a resting child paints without an effect";
}

TEST(RevealWidget, GrowsFromTheTopWhileFadingInOverThreeHundredMilliseconds) {
    Column column(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return column.belowTop() == 0; }, 2000));
    QElapsedTimer clock;
    clock.start();
    column.reveal->setShown(true);
    QList<int> belowTops;
    const bool grown = QTest::qWaitFor(
        [&] {
            belowTops << column.belowTop();
            // Both conditions are needed, because the layout may move the row below a turn later
            // than the factor reaches 1.
            return column.reveal->heightFactor() == 1.0 && column.belowTop() == 60;
        },
        3000);
    ASSERT_TRUE(grown);
    // The clock started before setShown(), so it covers the whole run; 280 instead of 300 leaves
    // 20 ms for coarse timers.
    EXPECT_GE(clock.elapsed(), 280);
    // The row below moved down step by step, never back.
    EXPECT_TRUE(std::is_sorted(belowTops.begin(), belowTops.end()));
    // A single jump from 0 to 60 would also count as sorted, so at least one position in between,
    // such as 25, must have been seen.
    EXPECT_TRUE(std::any_of(belowTops.begin(), belowTops.end(), [](int top) { return top > 0 && top < 60; }));
    EXPECT_EQ(column.reveal->child()->geometry().height(), 60) << "the child keeps its height and is clipped";
    EXPECT_EQ(column.reveal->opacity(), 1.0);
}

TEST(RevealWidget, ThePasswordFadesOutBeforeItHasFinishedCollapsing) {
    Column column(true, {.heightMs = 300, .fadeMs = 200});
    column.reveal->setShown(false);
    EXPECT_TRUE(column.reveal->testAttribute(Qt::WA_TransparentForMouseEvents)) << "no pointer input while leaving";
    const auto samples = samplesUntil(column.reveal, [&] { return !column.reveal->isVisible(); });
    // Both run from the same start, so for roughly the last 100 ms the opacity is 0 while the
    // height factor is still above 0.
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const auto& s) { return s.second == 0 && s.first > 0; }))
        << "the fade (200 ms) ends while the height (300 ms) still runs";
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const auto& s) { return s.first > 0 && s.first < 1; }));
    EXPECT_EQ(column.reveal->heightFactor(), 0.0);
}

// ---- on the page

using SignInRevealTest = sign_in_test::SignInFixture;

TEST_F(SignInRevealTest, TheCodeSwitchCollapsesThePasswordInPlace) {
    auto* page = show(new SignInPage({.email = sign_in_test::kDemo}), 1280);
    ASSERT_TRUE(waitFor([&] { return page->methodsSection() && page->passwordField(); }));
    // Taken before the switch, because passwordField() gives null in code mode; the pointer later
    // shows that the same widget comes back.
    shared::EditTextRoundedWidget* password = page->passwordField();
    type(password, QStringLiteral("kept"));
    QWidget* toggle = page->methodsSection()->methodButtons().first()->pressTarget();

    tap(toggle);
    ASSERT_TRUE(waitFor([&] { return page->codeMode(); }));
    EXPECT_EQ(page->passwordField(), nullptr);
    EXPECT_FALSE(password->isVisible());
    EXPECT_EQ(page->methodsSection()->methodButtons().first()->pressTarget(), toggle) << "the switch stays put";
    screenshot(window.get(), "sign_in_code_mode_collapsed_desktop");

    tap(toggle);
    ASSERT_TRUE(waitFor([&] { return !page->codeMode(); }));
    EXPECT_EQ(page->passwordField(), password);
    EXPECT_TRUE(password->isVisible());
    // The typed text survives because the field was hidden, not rebuilt.
    EXPECT_EQ(password->lineEdit()->text(), QStringLiteral("kept"));
}
