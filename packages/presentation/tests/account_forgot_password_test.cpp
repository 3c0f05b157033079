/*
 * Takes the forgot-password page from the address form to the confirmation, with the reset request
 * answered by a scripted use case. Pressing the button validates the address, sends the request
 * and, on success, turns the page into its confirmation, where the same button opens a mail app.
 * The resend countdown lives in a controller that outlasts a single page, so pages opened later in
 * a test show it still running. The launcher is replaced for the mail step and has to be put back
 * afterwards.
 */
#include <QLineEdit>

#include "account_fixture.h"
#include "auth_domain/usecases/reset_password_use_case.h"
#include "presentation/account/forgot_password_page.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/images/custom_rich_text_widget.h"

using namespace account_test;
using namespace presentation;

namespace {

using ResetMail = ScriptedUseCase<auth_domain::ResetPasswordUseCase, QString, QString>;

// Answers every launch with `answer` and keeps what it was asked to open.
class RecordingLauncher : public shared::UrlLauncher {
public:
    QList<QUrl> launched;
    // Decides the answer for "mailto" addresses only; other schemes always open.
    bool mailAppOpens = false;
    // Says yes to everything, so that a refusal can come from launch() alone.
    QCoro::Task<bool> canLaunch(const QUrl&) override { co_return true; }
    QCoro::Task<bool> launch(const QUrl& url, shared::LaunchMode) override {
        launched.append(url);
        // By default "mailto:" gives false and a web address gives true, which sends the page on
        // to its second choice.
        co_return url.scheme() != "mailto" || mailAppOpens;
    }
};

class ForgotPasswordPageTest : public AccountTest {
protected:
    ForgotPasswordPage* open(std::optional<QString> email, int width = kPhoneWidth) {
        openWindow(width);
        // Registered once per test and then kept, so a countdown started by one page goes on when
        // the next is opened. The base fixture clears it between tests.
        if (!shared::Controllers::isRegistered<MainEntryAppController>())
            shared::Controllers::put(std::make_unique<MainEntryAppController>(), {}, true);
        // A new use case for every opening, in place before the page is built. Its list of calls
        // starts empty, and settings such as `failWith` must be made after open().
        m_mail = scripted<auth_domain::ResetPasswordUseCase, QString, QString>();
        auto* page = new ForgotPasswordPage(std::move(email));
        shared::AppRouter::pushSlideRightAny(page, {.pageName = "forgot"});
        settle();
        return page;
    }
    static shared::EditTextRoundedWidget* field(QWidget* page) {
        return page->findChild<shared::EditTextRoundedWidget*>();
    }
    // The line is made of several parts with their own styling, so they are joined before
    // comparing.
    static QString tryAgainText(ForgotPasswordPage* page) {
        QString text;
        for (const auto& part : page->tryAgain()->parts()) text += part.text;
        return text;
    }

    std::shared_ptr<ResetMail> m_mail;
};

TEST_F(ForgotPasswordPageTest, AddressRuleBeforeAnyRequest) {
    auto* page = open(std::nullopt);
    EXPECT_TRUE(field(page)->lineEdit()->text().isEmpty());
    // An empty field gets the "required" message and not the one for a malformed address.
    press(page->button());
    EXPECT_EQ(field(page)->errorLine()->message().value_or(""), "This field is required");

    struct Case {
        QString address;
        bool valid;
    };
    // Refused are a domain without a dot, a space inside, a space at the end (it is not trimmed
    // away) and two dots in a row. A plus sign, an underscore, a hyphen in the domain and a
    // two-part ending are allowed.
    const QList<Case> cases = {{"ana@northwind", false},         {"ana @northwind.test", false},
                               {"ana@northwind.test ", false},   {"a_b-c.d@north-wind.co.uk", true},
                               {"ana+tag@northwind.test", true}, {"ana..b@northwind.test", false}};
    for (const Case& c : cases) {
        // Writes to the controller's field directly, without typing into the line edit.
        page->controller()->emailField.update([&](shared::EditTextViewItem& item) { item.text = c.address; });
        m_mail->calls.clear();
        const bool valid = page->controller()->validateFields();
        EXPECT_EQ(valid, c.valid) << c.address.toStdString();
        EXPECT_EQ(field(page)->errorLine()->message().value_or(""), c.valid ? "" : "Invalid e-mail address")
            << c.address.toStdString();
        // Clears the message, so that the next address is judged by its own result.
        page->controller()->emailField.update([](shared::EditTextViewItem& item) { item.errorMessageKey.reset(); });
    }
    EXPECT_TRUE(m_mail->calls.isEmpty());
}

TEST_F(ForgotPasswordPageTest, SentStateCountdownAndMailAppInBothLayouts) {
    for (const int width : {kPhoneWidth, kDesktopWidth}) {
        auto* page = open(QStringLiteral("ana@northwind.test"), width);
        EXPECT_EQ(field(page)->lineEdit()->text(), "ana@northwind.test");
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_forgot_password_phone" : "account_forgot_password_desktop");
        press(page->button());
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return page->showsConfirmation(); }));
        EXPECT_EQ(m_mail->calls, QList<QString>{"ana@northwind.test"});
        EXPECT_TRUE(presentation::mainEntryAppController().isCountdownRunning());
        if (width == kPhoneWidth) {
            EXPECT_TRUE(tryAgainText(page).endsWith("try again ")) << tryAgainText(page).toStdString();
            // The phone round comes first and starts the countdown. No number is shown until the
            // first tick, and 1.5 seconds leave room for that tick to bring 29.
            ASSERT_TRUE(testing_support::processEventsUntil(
                [&] { return tryAgainText(page).endsWith("try again (29)"); }, std::chrono::milliseconds(1500)));
        } else {
            // The countdown of the first page still runs: this page shows it too.
            EXPECT_TRUE(tryAgainText(page).contains("try again (")) << tryAgainText(page).toStdString();
        }
        EXPECT_EQ(page->button()->shownText(), "Open e-mail app");
        testing_support::flushEvents();
        saveScreenshot(m_window.get(),
                       width < 900 ? "account_forgot_password_sent_phone" : "account_forgot_password_sent_desktop");

        // Tapping "try again" during the countdown sends again without restarting it.
        const QRectF marked = page->tryAgain()->markedPartRect(0);
        // Only the marked words react, so the click goes to their centre and not to the middle of
        // the line.
        QTest::mouseClick(page->tryAgain(), Qt::LeftButton, {}, marked.center().toPoint());
        // One call from the button and one from this tap; the count began at zero when the page
        // was opened.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return m_mail->calls.size() == 2; }));
        EXPECT_TRUE(tryAgainText(page).contains("try again (")) << "the running countdown is not restarted";

        auto launcher = std::make_shared<RecordingLauncher>();
        shared::UrlLauncherUtils::setLauncher(launcher);
        press(page->button());
        // Two launches from one press: the fake refuses "mailto:", so the page falls back to the
        // web inbox.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return launcher->launched.size() == 2; }));
        EXPECT_EQ(launcher->launched[0], QUrl("mailto:"));
        EXPECT_EQ(launcher->launched[1], QUrl(ForgotPasswordPage::webMailInboxUrl()));
        // The launcher is shared state that the fixture does not reset, so the recording one must
        // not stay behind for later tests.
        shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
        m_navigator->pop();
        EXPECT_TRUE(waitFor([&] { return m_navigator->depth() == 0; }));
    }
}

TEST_F(ForgotPasswordPageTest, FailedRequestStaysOnTheForm) {
    auto* page = open(QStringLiteral("ana@northwind.test"));
    // Set after open(), which has just replaced the use case.
    m_mail->failWith = failure("No such user");
    press(page->button());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return snackBarText() == "No such user"; }));
    EXPECT_FALSE(page->showsConfirmation());
}

}  // namespace
