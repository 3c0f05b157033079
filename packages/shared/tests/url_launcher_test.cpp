/*
 * Checks which addresses may be opened and how they are encoded, at two levels. The fixture puts a
 * recording launcher behind UrlLauncherUtils, so the helpers run fully but only leave lists to
 * compare. The desktop tests use the real launcher and catch its output through handlers
 * registered with QDesktopServices. The installed launcher is shared by the whole process, and
 * setting a null one brings back the desktop launcher. Launches are coroutines: most are awaited,
 * while the social card actions are polled for.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>

#include "shared/framework/url_launcher.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace shared;
using testing_support::await;

namespace {

// Records what would be opened; `openable` decides canLaunch.
class RecordingLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(const QUrl& url) override {
        // The fully encoded form keeps every percent escape, so the tests compare the exact
        // address and not a prettified one.
        checked << url.toString(QUrl::FullyEncoded);
        co_return openable;
    }
    QCoro::Task<bool> launch(const QUrl& url, LaunchMode mode) override {
        opened << url.toString(QUrl::FullyEncoded);
        // Grows in step with opened, so equal indexes belong to the same launch.
        modes << mode;
        co_return true;
    }
    // Affects canLaunch only; launch reports success either way. A helper that skipped the
    // question would therefore show up as an extra entry in opened.
    bool openable = true;
    QStringList checked;
    QStringList opened;
    QList<LaunchMode> modes;
};

class UrlLaunching : public ::testing::Test {
protected:
    void SetUp() override { UrlLauncherUtils::setLauncher(launcher); }
    void TearDown() override { UrlLauncherUtils::setLauncher(nullptr); }
    // The fixture keeps its own share, so the lists stay readable while the launcher is installed
    // and tests can change openable midway.
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

}  // namespace

TEST_F(UrlLaunching, MailtoFillsPlaceholdersAndEncodesEverything) {
    await(UrlLauncherUtils::sendEmail("ana@example.com", QString("Hello [firstname]"), std::nullopt, QString("Ion")));
    // No names are passed here, so the placeholders stay in the text and their brackets are
    // encoded as %5B and %5D.
    await(
        UrlLauncherUtils::sendEmail("ana@example.com", std::nullopt, QString("Hi [firstname], [myname] here [other]")));
    // A name with "&" and "=" must not add fields or recipients.
    await(UrlLauncherUtils::sendEmail("a@example.com?cc=evil@example.com", QString("Hi [firstname]"),
                                      QString("From [myname]"), QString("Tom & Jerry=1&cc=x@evil"),
                                      QString("Me&bcc=y")));
    ASSERT_EQ(launcher->opened.size(), 3);
    EXPECT_EQ(launcher->opened[0], "mailto:ana@example.com?subject=Hello%20Ion");
    EXPECT_EQ(launcher->opened[1],
              "mailto:ana@example.com?body=Hi%20%5Bfirstname%5D%2C%20%5Bmyname%5D%20here%20%5Bother%5D");
    // The "?" in the address becomes %3F, and the "&" and "=" in the names become %26 and %3D. The
    // one plain "&" left is the separator between subject and body.
    EXPECT_EQ(launcher->opened[2],
              "mailto:a@example.com%3Fcc%3Devil@example.com?subject=Hi%20Tom%20%26%20Jerry%3D1%26cc%3Dx%40evil"
              "&body=From%20Me%26bcc%3Dy");
    EXPECT_EQ(launcher->modes[0], LaunchMode::platformDefault);
}

TEST(Placeholders, ShortestBracketsAndPresentValuesOnly) {
    // "myname" is present but empty and so is replaced by nothing, while "none" has no value and
    // keeps its brackets, as does the unknown "x". In "[a]b]" the shortest match is "[a]", which
    // is unknown too.
    const QHash<QString, std::optional<QString>> values{
        {"firstname", QString("Ana")}, {"myname", QString()}, {"none", std::nullopt}};
    EXPECT_EQ(UrlLauncherUtils::fillPlaceholders("[firstname][myname]|[none]|[x]|[a]b]", values),
              "Ana|[none]|[x]|[a]b]");
}

TEST_F(UrlLaunching, BasicUrlOpensOnlyWebMailAndPhoneAddresses) {
    for (const char* ok :
         {"https://example.com/a?b=1", "http://example.com", "mailto:a@b.c", "tel:+40123", "sms:+40123"})
        await(UrlLauncherUtils::launchBasicUrl(ok));
    EXPECT_EQ(launcher->opened.size(), 5);
    EXPECT_EQ(launcher->modes[0], LaunchMode::externalApplication);
    // "tg:" is refused here although the Telegram helper opens such an address: this entry point
    // takes whole addresses from its caller and accepts only the five schemes above.
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "tg://msg?text=hi", "not an address"})
        EXPECT_THROW(await(UrlLauncherUtils::launchBasicUrl(refused)), std::invalid_argument) << refused;
    // The count has not moved, so each refusal came before the launcher was asked to open
    // anything.
    EXPECT_EQ(launcher->opened.size(), 5);
}

TEST_F(UrlLaunching, CallsAndMessagesOnlyWhenTheyCanBeOpened) {
    await(UrlLauncherUtils::launchCall("+40 712 345"));
    await(UrlLauncherUtils::launchSMS("+40712345"));
    // In the path of a tel: address the plus sign stays as it is and the spaces become %20.
    EXPECT_EQ(launcher->opened, (QStringList{"tel:+40%20712%20345", "sms:+40712345"}));
    launcher->openable = false;
    testing_support::LogCapture log;
    // A device that cannot open the link is no error for the caller: the helper ends normally,
    // opens nothing and writes a log line.
    await(UrlLauncherUtils::launchCall("123"));
    await(UrlLauncherUtils::launchSMS("456"));
    EXPECT_EQ(launcher->opened.size(), 2);
    EXPECT_TRUE(log.contains("could not launch a tel: link"));
    EXPECT_TRUE(log.contains("could not launch a sms: link"));
}

TEST_F(UrlLaunching, LogsNameTheKindOfLinkButNeverTheNumber) {
    const QString number = "+40 799 123 456";
    // This is one unbroken group of the number, so it is found in the log whether the spaces
    // around it were kept, encoded or removed.
    const QString digits = "799";
    testing_support::LogCapture log;
    // The launch and its failure log different lines, so both ways are run.
    for (bool openable : {true, false}) {
        launcher->openable = openable;
        await(UrlLauncherUtils::launchCall(number));
        await(UrlLauncherUtils::launchSMS(number));
        await(UrlLauncherUtils::launchTelegram(number));
        await(UrlLauncherUtils::launchWhatsApp(number));
        EXPECT_THROW(await(UrlLauncherUtils::launchBasicUrl("callto:" + number)), std::invalid_argument);
    }
    SocialCardTypeAction::function(SocialCardType::x)("file:///home/" + number);
    // The action is started without being awaited, so its log line may come later; waiting for it
    // ensures the absence check below covers that line too.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return log.contains("Could not launch"); }));
    // These positive checks show that the capture did receive the lines, without which finding no
    // digits would prove nothing.
    EXPECT_TRUE(log.contains("launching a Telegram chat"));
    EXPECT_TRUE(log.contains("could not launch a tel: link"));
    EXPECT_FALSE(log.contains(digits)) << log.all().toStdString();
}

TEST_F(UrlLaunching, MessagingServicesGetTheNumberAsAnEncodedQueryValue) {
    await(UrlLauncherUtils::launchTelegram("+40 712 345 678"));
    await(UrlLauncherUtils::launchWhatsApp("+40712&text=x"));
    ASSERT_EQ(launcher->opened.size(), 2);
    // A bare plus in a query can be read as a space, so it is sent as %2B; the spaces of the typed
    // number are dropped.
    EXPECT_EQ(launcher->opened[0], "tg://resolve?phone=%2B40712345678");
    // The "&text=x" typed after the number stays inside the phone value as %26text%3Dx, so the
    // greeting remains the only text parameter.
    EXPECT_EQ(launcher->opened[1], "https://api.whatsapp.com/send?phone=%2B40712%26text%3Dx&text=Salut%2C%20");
    launcher->openable = false;
    await(UrlLauncherUtils::launchTelegram("1"));
    EXPECT_EQ(launcher->opened.size(), 2);
}

TEST_F(UrlLaunching, SocialCardsRunTheirActions) {
    SocialCardTypeAction::function(SocialCardType::linkedin)("https://linkedin.example/in/ana");
    SocialCardTypeAction::function(SocialCardType::telegram)("+1 2");
    SocialCardTypeAction::function(SocialCardType::x)("file:///etc/passwd");  // refused, only logged
    // The actions are not awaited, so the test runs the event loop until both permitted links have
    // arrived.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return launcher->opened.size() == 2; }));
    EXPECT_EQ(launcher->opened[0], "https://linkedin.example/in/ana");
    EXPECT_EQ(launcher->opened[1], "tg://resolve?phone=%2B12");
}

namespace {

// Stands in for the desktop's handlers: QDesktopServices hands it every
// address of the schemes it is registered for, instead of starting a program.
class SchemeHandler : public QObject {
    Q_OBJECT
public:
    explicit SchemeHandler(QStringList schemes) : m_schemes(std::move(schemes)) {
        // Qt calls the handler by its name, so "open" has to be a slot taking a QUrl. That is why
        // the class needs Q_OBJECT and this source includes its own moc output at the end.
        for (const QString& scheme : m_schemes) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~SchemeHandler() override {
        // Unregistering stops QDesktopServices from calling an object that no longer exists and
        // gives the schemes back to the desktop for later tests.
        for (const QString& scheme : m_schemes) QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }

private:
    QStringList m_schemes;
};

}  // namespace

TEST(DesktopUrlLauncherTest, HandsOnlyWebMailAndPhoneAddressesToTheDesktop) {
    // A scheme counts in any letter case, since QUrl lowers it while parsing. "tg:" passes only
    // for resolve with a phone number and nothing beside it; one more parameter or a domain is
    // refused.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/a?b=1", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"mailto:a@example.com", true},
        {"mailto:", true},  // the mail program's inbox
        {"tel:+40123", true},
        {"sms:+40123", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"tg://resolve?phone=%2B40712345678", true},  // a Telegram chat by phone number
        {"tg://resolve?phone=1&start=x", false},
        {"tg://resolve?domain=someone", false},
        {"tg://msg?text=hi", false},
        {"quorvel-handler:open", false},
        {"ftp://example.com", false},
    };
    // The refused schemes are registered too. An address that slipped through would then be
    // recorded and fail the count, and no program would start.
    SchemeHandler desktop(
        {"http", "https", "mailto", "tel", "sms", "file", "javascript", "data", "tg", "quorvel-handler", "ftp"});
    DesktopUrlLauncher launcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, so the count below belongs to this address alone.
        desktop.opened.clear();
        const QUrl url(QString::fromUtf8(c.url));
        // Asking and launching must give the same answer, and launch must refuse by itself even
        // when the caller ignores canLaunch.
        EXPECT_EQ(await(launcher.canLaunch(url)), c.opens);
        EXPECT_EQ(await(launcher.launch(url, LaunchMode::externalApplication)), c.opens);
        EXPECT_EQ(desktop.opened.size(), c.opens ? 1 : 0);
    }
}

TEST(DesktopUrlLauncherTest, CallersOfTheInstalledLauncherCannotOpenOtherSchemes) {
    UrlLauncherUtils::setLauncher(nullptr);  // the desktop launcher
    SchemeHandler desktop({"tg", "file"});
    // The calls go straight to the launcher, past the helper functions, to show that the limit
    // sits in the launcher and not only in its callers.
    EXPECT_FALSE(await(UrlLauncherUtils::launcher().launch(QUrl("file:///etc/passwd"), LaunchMode::platformDefault)));
    EXPECT_FALSE(await(UrlLauncherUtils::launcher().launch(QUrl("tg://msg?text=hi"), LaunchMode::platformDefault)));
    EXPECT_TRUE(desktop.opened.isEmpty());
    // An address that is allowed shows that the handler works, so the empty list above means a
    // refusal and not a handler that was not reached.
    await(UrlLauncherUtils::launchTelegram("+40 712 345 678"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], "tg://resolve?phone=%2B40712345678");
}

#include "url_launcher_test.moc"
