// The phone-number row: parsing off the UI thread into E.164, the 600 ms
// check after focus loss, and the order of overlapping parses.
#include <atomic>
#include <thread>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>

#include "common/service_locator.h"
#include "controls_fixture.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"

using namespace shared;

namespace {

class PhoneTest : public ControlsTest {
protected:
    void TearDown() override {
        ControlsTest::TearDown();
        PhoneNumberWidget::setParser(nullptr);
        QThreadPool::globalInstance()->waitForDone();
    }

    PhoneNumberWidget* row(const std::shared_ptr<PhoneNumberViewItem>& item) {
        auto* widget = add(new PhoneNumberWidget(item));
        m_next = add(new QLineEdit);
        return widget;
    }
    // Runs the event loop until `done` holds; the parses run on worker threads.
    static bool waitFor(const std::function<bool()>& done) { return testing_support::processEventsUntil(done); }
    // Lets every parse started so far finish and hand its result back.
    static void finishParses() {
        QThreadPool::globalInstance()->waitForDone();
        testing_support::flushEvents();
    }

    QLineEdit* m_next = nullptr;
};

}  // namespace

TEST(PhoneParse, NumbersAreReadForTheSelectedCountry) {
    struct Case {
        const char* text;
        const char* region;
        std::optional<QString> e164;
        QString regionCode;
    };
    const Case cases[] = {
        {"+37369123456", "", QStringLiteral("+37369123456"), "md"},
        {"069123456", "md", QStringLiteral("+37369123456"), "md"},
        {"0721 234 567", "RO", QStringLiteral("+40721234567"), "ro"},
        {"+1 650 253 0000", "md", QStringLiteral("+16502530000"), "us"},
        {"069123456", "", std::nullopt, ""},
        {"abc", "md", std::nullopt, ""},
        {"123", "md", std::nullopt, ""},
        {"", "md", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto result = parsePhoneNumber(QString::fromUtf8(c.text), QString::fromUtf8(c.region));
        ASSERT_EQ(result.has_value(), c.e164.has_value()) << c.text;
        if (!result) continue;
        EXPECT_EQ(result->e164, *c.e164) << c.text;
        EXPECT_EQ(result->regionCode, c.regionCode) << c.text;
    }
    EXPECT_EQ(parsePhoneNumber(QStringLiteral("+37369123456"), {})->international, QStringLiteral("+373 691 23 456"));
}

// The parser put in place of libphonenumber's belongs to the service
// locator's wiring: a fresh locator reads numbers with libphonenumber again.
TEST_F(PhoneTest, AFreshWiringParsesWithoutTheParserOfTheOneBefore) {
    int asked = 0;
    PhoneNumberWidget::setParser([&asked](const QString&, const QString&) {
        ++asked;
        return std::optional<PhoneParseResult>();
    });
    common::ServiceLocator::instance().reset();
    auto item = std::make_shared<PhoneNumberViewItem>();
    auto* widget = row(item);
    ASSERT_TRUE(waitFor([&] { return item->country.has_value(); }));
    widget->input()->setFocus();
    QTest::keyClicks(widget->input(), "069123456");
    ASSERT_TRUE(waitFor([&] { return item->e164.has_value(); }));
    EXPECT_EQ(item->e164, QStringLiteral("+37369123456"));
    finishParses();
    EXPECT_EQ(asked, 0);
}

TEST_F(PhoneTest, AStoredNumberShowsWithoutItsCallingCode) {
    auto item = std::make_shared<PhoneNumberViewItem>();
    item->phone = QStringLiteral("+40721234567");
    auto* widget = row(item);
    ASSERT_TRUE(waitFor([&] { return item->e164.has_value(); }));
    EXPECT_EQ(widget->input()->text(), QStringLiteral("721 234 567"));
    EXPECT_EQ(item->phone, QStringLiteral("721 234 567"));
    EXPECT_EQ(item->e164, QStringLiteral("+40721234567"));
    ASSERT_TRUE(item->country.has_value());
    EXPECT_EQ(item->country->alpha2, QStringLiteral("ro"));
    EXPECT_EQ(widget->prefixText(), QStringLiteral("+40 "));
}

TEST_F(PhoneTest, TypedNumbersTakeTheDefaultCountryAndAreValidated600msAfterLeaving) {
    auto item = std::make_shared<PhoneNumberViewItem>();
    auto* widget = row(item);
    ASSERT_TRUE(waitFor([&] { return item->country.has_value(); })) << "the default country";
    EXPECT_EQ(item->country->alpha2, QStringLiteral("md"));
    EXPECT_EQ(widget->prefixText(), QStringLiteral("+373 "));
    EXPECT_FALSE(item->errorMessageKey.has_value()) << "no error before the input loses focus";

    widget->input()->setFocus();
    EXPECT_EQ(widget->borderColor(), AppColors::secondary.s2);
    QTest::keyClick(widget->input(), Qt::Key_Tab);
    QElapsedTimer sinceLeaving;
    sinceLeaving.start();
    EXPECT_EQ(widget->borderColor(), AppColors::sepBlueS2());
    EXPECT_FALSE(item->errorMessageKey.has_value()) << "too early for the check";
    ASSERT_TRUE(waitFor([&] { return item->errorMessageKey.has_value(); }));
    EXPECT_GE(sinceLeaving.elapsed(), PhoneNumberWidget::kValidateDelayMs * 9 / 10) << "checked once the delay is over";
    EXPECT_EQ(item->errorMessageKey, "field_required");
    EXPECT_EQ(widget->errorLine()->shownText(), shared::tr("field_required"));

    widget->input()->setFocus();
    QTest::keyClicks(widget->input(), "069123456");
    EXPECT_FALSE(item->errorMessageKey.has_value()) << "typing clears the error";
    ASSERT_TRUE(waitFor([&] { return item->e164.has_value(); }));
    EXPECT_EQ(item->e164, QStringLiteral("+37369123456"));
    EXPECT_EQ(widget->input()->text(), QStringLiteral("069123456")) << "the typed text stays as typed";
    m_next->setFocus();
    QTest::qWait(PhoneNumberWidget::kValidateDelayMs + kTimerSlackMs);  // the check runs and finds nothing
    EXPECT_FALSE(item->errorMessageKey.has_value());
    EXPECT_TRUE(widget->validatePhone());

    item->errorMessageKey = QStringLiteral("taken");  // from the server
    EXPECT_TRUE(item->validatePhone());
    EXPECT_EQ(item->errorMessageKey, QStringLiteral("taken"));
}

TEST_F(PhoneTest, ARejectedNumberIsReportedAfterLeaving) {
    auto item = std::make_shared<PhoneNumberViewItem>();
    auto* widget = row(item);
    ASSERT_TRUE(waitFor([&] { return item->country.has_value(); }));
    widget->input()->setFocus();
    QTest::keyClicks(widget->input(), "12");
    finishParses();
    EXPECT_FALSE(item->e164.has_value());
    m_next->setFocus();
    ASSERT_TRUE(waitFor([&] { return item->errorMessageKey.has_value(); }));
    EXPECT_EQ(item->errorMessageKey, "invalid_phone");
}

TEST_F(PhoneTest, TheLaterInputWinsWhenParsesOverlap) {
    // The first text's parse is slow, the second's fast: the second lands first.
    static std::atomic<bool> release;
    release = false;
    struct Release {
        ~Release() { release = true; }
    } releaseAlways;
    PhoneNumberWidget::setParser([](const QString& text, const QString& region) {
        if (text == QLatin1String("+40721234567")) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return parsePhoneNumber(text, region);
    });
    auto item = std::make_shared<PhoneNumberViewItem>();
    auto* widget = row(item);
    ASSERT_TRUE(waitFor([&] { return item->country.has_value(); }));
    widget->input()->setFocus();
    QTest::keyClicks(widget->input(), "+40721234567");  // each key starts a parse; the last is slow
    QTest::keyClick(widget->input(), Qt::Key_Backspace);
    QTest::keyClicks(widget->input(), "8");  // "+40721234568", fast
    ASSERT_TRUE(waitFor([&] { return item->e164.has_value(); }));
    EXPECT_EQ(item->e164, QStringLiteral("+40721234568"));
    release = true;
    finishParses();
    EXPECT_EQ(item->e164, QStringLiteral("+40721234568")) << "the earlier, slower parse must not overwrite";
}

TEST_F(PhoneTest, CountryButtonHandsOverToTheOwnersPickerAndReparses) {
    auto item = std::make_shared<PhoneNumberViewItem>();
    auto* widget = row(item);
    ASSERT_TRUE(waitFor([&] { return item->country.has_value(); }));
    widget->input()->setFocus();
    QTest::keyClicks(widget->input(), "0721234567");
    finishParses();
    EXPECT_FALSE(item->e164.has_value()) << "not a Moldovan number";

    item->onCountryTap = [&](std::function<void()> done) {
        CountryViewItem romania;
        romania.alpha2 = QStringLiteral("ro");
        romania.dialCode = QStringLiteral("40");
        item->country = romania;
        done();
    };
    QTest::keyClick(widget->input(), Qt::Key_Backtab);
    EXPECT_TRUE(widget->countryButton()->hasFocus()) << "the country button comes before the number";
    QTest::keyClick(widget->countryButton(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return item->e164.has_value(); }));
    EXPECT_EQ(item->e164, QStringLiteral("+40721234567"));
    EXPECT_EQ(widget->prefixText(), QStringLiteral("+40 "));
}

TEST_F(PhoneTest, NoCountryLeavesTheFlagEmptyAndThePrefixBare) {
    auto item = std::make_shared<PhoneNumberViewItem>();
    item->defaultCountryCode = QStringLiteral("zz");
    auto* widget = add(new PhoneNumberWidget(item, std::nullopt, nullptr, QList<CountryViewItem>{}));
    finishParses();
    EXPECT_FALSE(item->country.has_value());
    EXPECT_EQ(widget->prefixText(), QStringLiteral("+ "));
}

TEST_F(PhoneTest, GalleryIsTidyAndShowsFocus) {
    Gallery gallery(QStringLiteral("Phone-number field"));
    auto normal = std::make_shared<PhoneNumberViewItem>();
    normal->phone = QStringLiteral("+37369123456");
    gallery.add("normal (stored number)", new PhoneNumberWidget(normal));
    auto empty = std::make_shared<PhoneNumberViewItem>();
    gallery.add("empty (hint)", new PhoneNumberWidget(empty));
    auto error = std::make_shared<PhoneNumberViewItem>();
    error->phone = QStringLiteral("12");
    error->errorMessageKey = QStringLiteral("Invalid phone number");
    gallery.add("error", new PhoneNumberWidget(error));
    auto focused = std::make_shared<PhoneNumberViewItem>();
    focused->phone = QStringLiteral("+40721234567");
    auto* focusedRow = gallery.add("focused", new PhoneNumberWidget(focused));
    gallery.show(760);
    layout_checks::expectFocusRingShows(focusedRow->input(), focusedRow);
    gallery.save(QStringLiteral("controls_phone"));
}
