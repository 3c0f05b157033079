#include <gtest/gtest.h>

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
        checked << url.toString(QUrl::FullyEncoded);
        co_return openable;
    }
    QCoro::Task<bool> launch(const QUrl& url, LaunchMode mode) override {
        opened << url.toString(QUrl::FullyEncoded);
        modes << mode;
        co_return true;
    }
    bool openable = true;
    QStringList checked;
    QStringList opened;
    QList<LaunchMode> modes;
};

class UrlLaunching : public ::testing::Test {
protected:
    void SetUp() override { UrlLauncherUtils::setLauncher(launcher); }
    void TearDown() override { UrlLauncherUtils::setLauncher(nullptr); }
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

}  // namespace

TEST_F(UrlLaunching, MailtoFillsPlaceholdersAndEncodesEverything) {
    await(UrlLauncherUtils::sendEmail("ana@example.com", QString("Hello [firstname]"), std::nullopt, QString("Ion")));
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
    EXPECT_EQ(launcher->opened[2],
              "mailto:a@example.com%3Fcc%3Devil@example.com?subject=Hi%20Tom%20%26%20Jerry%3D1%26cc%3Dx%40evil"
              "&body=From%20Me%26bcc%3Dy");
    EXPECT_EQ(launcher->modes[0], LaunchMode::platformDefault);
}

TEST(Placeholders, ShortestBracketsAndPresentValuesOnly) {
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
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "tg://resolve?phone=1", "not an address"})
        EXPECT_THROW(await(UrlLauncherUtils::launchBasicUrl(refused)), std::invalid_argument) << refused;
    EXPECT_EQ(launcher->opened.size(), 5);
}

TEST_F(UrlLaunching, CallsAndMessagesOnlyWhenTheyCanBeOpened) {
    await(UrlLauncherUtils::launchCall("+40 712 345"));
    await(UrlLauncherUtils::launchSMS("+40712345"));
    EXPECT_EQ(launcher->opened, (QStringList{"tel:+40%20712%20345", "sms:+40712345"}));
    launcher->openable = false;
    testing_support::LogCapture log;
    await(UrlLauncherUtils::launchCall("123"));
    await(UrlLauncherUtils::launchSMS("456"));
    EXPECT_EQ(launcher->opened.size(), 2);
    EXPECT_TRUE(log.contains("Could not launch call for 123"));
    EXPECT_TRUE(log.contains("Could not launch SMS for 456"));
}

TEST_F(UrlLaunching, MessagingServicesGetTheNumberAsAnEncodedQueryValue) {
    await(UrlLauncherUtils::launchTelegram("+40 712 345 678"));
    await(UrlLauncherUtils::launchWhatsApp("+40712&text=x"));
    ASSERT_EQ(launcher->opened.size(), 2);
    EXPECT_EQ(launcher->opened[0], "tg://resolve?phone=%2B40712345678");
    EXPECT_EQ(launcher->opened[1], "https://api.whatsapp.com/send?phone=%2B40712%26text%3Dx&text=Salut%2C%20");
    launcher->openable = false;
    await(UrlLauncherUtils::launchTelegram("1"));
    EXPECT_EQ(launcher->opened.size(), 2);
}

TEST_F(UrlLaunching, SocialCardsRunTheirActions) {
    SocialCardTypeAction::function(SocialCardType::linkedin)("https://linkedin.example/in/ana");
    SocialCardTypeAction::function(SocialCardType::telegram)("+1 2");
    SocialCardTypeAction::function(SocialCardType::x)("file:///etc/passwd");  // refused, only logged
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return launcher->opened.size() == 2; }));
    EXPECT_EQ(launcher->opened[0], "https://linkedin.example/in/ana");
    EXPECT_EQ(launcher->opened[1], "tg://resolve?phone=%2B12");
}
