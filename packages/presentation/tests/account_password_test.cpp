/*
 * Tests the password criteria on their own and then the two pages that use them, one for resetting
 * a password and one for changing it. Pages are pushed on the router, filled in with real key
 * events and submitted with their button, while a scripted use case records the calls it gets and
 * can be told to fail. Results are read from field errors, the button, the snack bar and the route
 * names. A page must have finished fading in before it is used.
 */
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

#include "account_fixture.h"
#include "auth_domain/usecases/reset_password_confirm_use_case.h"
#include "presentation/account/password_pages.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "super_domain/usecases/current_user_use_cases.h"

using namespace account_test;
using namespace presentation;
using shared::EditTextRoundedWidget;

namespace {

using ResetConfirm =
    ScriptedUseCase<auth_domain::ResetPasswordConfirmUseCase, common::Unit, auth_domain::ResetPasswordConfirmParams>;
using ChangePassword =
    ScriptedUseCase<super_domain::ChangePasswordUseCase, common::Unit, super_domain::ChangePasswordParams>;

// Callers address the fields by position: password and repetition on the reset page; current, new
// and repetition on the change page. Adding or reordering fields in a page therefore shifts the
// indexes used below.
QList<EditTextRoundedWidget*> fieldsOf(QWidget* page) { return page->findChildren<EditTextRoundedWidget*>(); }

// Waits until `page` is shown with its fade-in finished.
bool shown(QWidget* page) {
    // The fade is carried by a graphics effect on the page, so a visible page without an effect
    // has finished it.
    return testing_support::processEventsUntil([page] { return page->isVisible() && !page->graphicsEffect(); });
}

// Waits until the navigator has dropped `page` after a pop.
bool gone(QPointer<QWidget> page) {
    // QPointer becomes null when the page is destroyed, so the condition can go on being polled
    // across the deletion. A page that is merely hidden counts as gone too.
    return testing_support::processEventsUntil([page] { return !page || !page->isVisible(); });
}

// Replaces the field's text by typing, as a person would.
void type(EditTextRoundedWidget* field, const QString& text) {
    QLineEdit* line = field->lineEdit();
    line->setFocus();
    // Selecting everything first lets one Backspace clear the field, so an empty `text` leaves it
    // empty. Key events are used because QLineEdit emits textEdited for typing but not for
    // setText().
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(line, text);
}

// A field without a message reads as an empty string, so tests can expect "" for no error.
QString errorOf(EditTextRoundedWidget* field) { return field->errorLine()->message().value_or(QString()); }

TEST(PasswordCriteriaTest, JudgesEachCriterionOnAsciiOnly) {
    struct Case {
        QString text;
        bool c1, c2, c3;
    };
    // The columns stand for at least eight characters, a digit, and both letter cases. Only ASCII
    // counts for the last two: "Ábcdéfg1" has no ASCII capital and fails the third, "ÁBCdefgh"
    // passes it through B and d, and the Arabic-Indic digit U+0663 is no number. Length does count
    // such characters.
    const QList<Case> cases = {
        {"abcdefg", false, false, false},
        {"abcdefgh", true, false, false},
        {"abcdefg1", true, true, false},
        {"Abcdefg1", true, true, true},
        {"ABCDEFG1", true, true, false},
        {QString::fromUtf8("Ábcdéfg1"), true, true, false},
        {QString::fromUtf8("ÁBCdefgh"), true, false, true},
        {QString::fromUtf8("Abcdefg\u0663"), true, false, true},
    };
    for (const Case& c : cases) {
        PasswordCriteria criteria;
        int refreshes = 0;
        auto sub = criteria.criterion1.listen([&](const bool&) { ++refreshes; });
        criteria.check(c.text);
        EXPECT_EQ(criteria.criterion1(), c.c1) << c.text.toStdString();
        EXPECT_EQ(criteria.criterion2(), c.c2) << c.text.toStdString();
        EXPECT_EQ(criteria.criterion3(), c.c3) << c.text.toStdString();
        // The same text is checked a second time, so listeners must be notified even when the
        // value stays the same.
        criteria.check(c.text);
        EXPECT_GE(refreshes, 2) << "every check refreshes, changed or not";
    }
    PasswordCriteria untouched;
    // Checking an absent text is allowed and leaves the first criterion unmet.
    untouched.check(std::nullopt);
    EXPECT_FALSE(untouched.criterion1());
}

class ResetPasswordPageTest : public AccountTest {};

TEST_F(ResetPasswordPageTest, RulesThenSuccessInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        openWindow(width);
        auto reset =
            scripted<auth_domain::ResetPasswordConfirmUseCase, common::Unit, auth_domain::ResetPasswordConfirmParams>();
        auto* page = new ResetPasswordPage(QStringLiteral("tok-123"));
        shared::AppRouter::pushSlideRightAny(page, {.pageName = "reset"});
        ASSERT_TRUE(shown(page));
        const auto fields = fieldsOf(page);
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(page->button()->shownText(), "Reset password");
        ASSERT_NE(page->backButton(), nullptr);

        // Both fields are still empty, and the length rule is the one reported.
        press(page->button());
        EXPECT_EQ(errorOf(fields[0]), "The password must have at least 8 characters");

        struct Step {
            QString password, repeat, field0Error, field1Error;
        };
        // Broken rules are reported one at a time, in the order length, number, letter case,
        // repetition. "abcdefgh" lacks both a number and a capital but gets only the number
        // message. A mismatch appears under the second field, and only once the password itself
        // passes.
        const QList<Step> steps = {
            {"abcdefgh", "abcdefgh", "The password must contain a number", ""},
            {"abcdefg1", "abcdefg1", "The password must contain upper-case and lower-case letters", ""},
            {"Abcdefg1", "Abcdefg2", "", "The passwords do not match"},
        };
        for (const Step& step : steps) {
            type(fields[0], step.password);
            type(fields[1], step.repeat);
            press(page->button());
            EXPECT_EQ(errorOf(fields[0]), step.field0Error) << step.password.toStdString();
            EXPECT_EQ(errorOf(fields[1]), step.field1Error) << step.password.toStdString();
        }
        // None of the rejected presses may reach the use case.
        EXPECT_TRUE(reset->calls.isEmpty());
        auto* criteria = page->findChild<PasswordCriteriaWidget*>();
        // The criteria judge the first field alone: all three hold for "Abcdefg1" although the
        // repetition still differs.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(criteria->shownAsHolding(i));
        saveScreenshot(m_window.get(), width < 900 ? "account_reset_password_phone" : "account_reset_password_desktop");

        type(fields[1], "Abcdefg1");
        press(page->button());
        // Success keeps the page and changes its button to "Log in", so the label is what shows
        // that the call has finished. The back button is gone from then on.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->button()->shownText() == "Log in"; }));
        ASSERT_EQ(reset->calls.size(), 1);
        EXPECT_EQ(reset->calls[0].password, "Abcdefg1");
        EXPECT_EQ(reset->calls[0].confirmPassword, "Abcdefg1");
        EXPECT_EQ(reset->calls[0].resetToken, "tok-123");
        EXPECT_EQ(page->backButton(), nullptr);
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_reset_password_done_phone" : "account_reset_password_done_desktop");
        // The page is popped and awaited before the next round opens a window of another width.
        m_navigator->pop();
        ASSERT_TRUE(gone(page));
    }
}

TEST_F(ResetPasswordPageTest, FailedResetKeepsTheFormAndLogInReturnsToSignIn) {
    openWindow(kPhoneWidth);
    auto reset =
        scripted<auth_domain::ResetPasswordConfirmUseCase, common::Unit, auth_domain::ResetPasswordConfirmParams>();
    reset->failWith = failure("Link expired");
    shared::AppRouter::pushSlideRightAny(new QWidget, {.pageName = "sign_in"});
    auto* page = new ResetPasswordPage(QStringLiteral("t"));
    shared::AppRouter::pushSlideRightAny(page, {.pageName = "reset"});
    // Another page covers the reset page and is popped again, so the form is used after coming
    // back to the front.
    shared::AppRouter::pushSlideRightAny(new QWidget, {.pageName = "other"});
    m_navigator->pop();
    ASSERT_TRUE(shown(page));
    const auto fields = fieldsOf(page);
    type(fields[0], "Abcdefg1");
    type(fields[1], "Abcdefg1");
    press(page->button());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), "Link expired");
    EXPECT_EQ(page->button()->shownText(), "Reset password");
    // After a failure the typed password is still there, which is why the next press can succeed
    // without typing anything.
    EXPECT_EQ(fields[0]->lineEdit()->text(), "Abcdefg1");

    reset->failWith.reset();
    press(page->button());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->button()->shownText() == "Log in"; }));
    // The stack is now sign_in, reset, above. Pressing "Log in" must remove everything over
    // sign_in, including a page on top of the reset page, and not just pop one route.
    shared::AppRouter::pushSlideRightAny(new QWidget, {.pageName = "above"});
    press(page->button());
    EXPECT_EQ(m_navigator->routeNames(), QStringList{"sign_in"});
}

class CreateNewPasswordPageTest : public AccountTest {};

TEST_F(CreateNewPasswordPageTest, ButtonFollowsTheRuleInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        openWindow(width);
        auto change = scripted<super_domain::ChangePasswordUseCase, common::Unit, super_domain::ChangePasswordParams>();
        auto* page = new CreateNewPasswordPage;
        // This page lies beneath the change page, so a successful change can be recognised by
        // "settings" becoming the last route.
        shared::AppRouter::pushSlideRightAny(new QWidget, {.pageName = "settings"});
        shared::AppRouter::pushSlideRightAny(page, {.pageName = "change"});
        ASSERT_TRUE(shown(page));
        const auto fields = fieldsOf(page);
        ASSERT_EQ(fields.size(), 3);
        EXPECT_FALSE(page->button()->args().enabled);

        type(fields[0], "old-secret");
        type(fields[1], "Abcdefg1");
        // The repetition is left one character short, so the single key typed next completes it
        // and shows that the button reacts to each keystroke.
        type(fields[2], "Abcdefg");
        EXPECT_FALSE(page->button()->args().enabled);
        QTest::keyClicks(fields[2]->lineEdit(), "1");
        EXPECT_TRUE(page->button()->args().enabled) << "enabled as soon as the repetition matches";
        // An empty current password disables the button again even though the new password and its
        // repetition are fine.
        type(fields[0], "");
        EXPECT_FALSE(page->button()->args().enabled);
        testing_support::flushEvents();
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_change_password_phone" : "account_change_password_desktop");

        // Failure: the service's message, then the page's own.
        type(fields[0], "old-secret");
        change->failWith = failure("Wrong password");
        press(page->button());
        // Two messages follow each other on a failure, so the wait is for the text of the second;
        // stopping at any non-empty text could catch the first.
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return snackBarText() == "The password could not be changed"; }));
        EXPECT_EQ(m_navigator->routeNames().last(), "change");

        change->failWith.reset();
        press(page->button());
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return m_navigator->routeNames().last() == "settings"; }));
        // The failed attempt was recorded as well, so the successful one is at index 1.
        ASSERT_EQ(change->calls.size(), 2);
        EXPECT_EQ(change->calls[1].password, "old-secret");
        EXPECT_EQ(change->calls[1].newPassword, "Abcdefg1");
        EXPECT_EQ(change->calls[1].confirmPassword, "Abcdefg1");
        m_navigator->pop();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return m_navigator->routeNames().isEmpty(); }));
        // The snack bar is reached through a static accessor, not through the page. One left over
        // could satisfy the next round's wait for the failure message too early.
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    }
}

TEST_F(CreateNewPasswordPageTest, EmptyCurrentAndShortNewGiveTwoMessages) {
    openWindow(kPhoneWidth);
    auto change = scripted<super_domain::ChangePasswordUseCase, common::Unit, super_domain::ChangePasswordParams>();
    auto* page = new CreateNewPasswordPage;
    shared::AppRouter::pushSlideRightAny(page, {.pageName = "change"});
    ASSERT_TRUE(shown(page));
    const auto fields = fieldsOf(page);
    type(fields[1], "abc");
    // The controller is called directly because the page keeps its button disabled while the
    // current password is empty. Unlike the rules for one password, problems in separate fields
    // are reported together, and the use case is not called.
    page->controller()->changePassword({}, {});
    EXPECT_EQ(errorOf(fields[0]), "This field is required");
    EXPECT_EQ(errorOf(fields[1]), "The password must have at least 8 characters");
    EXPECT_TRUE(change->calls.isEmpty());
}

}  // namespace
