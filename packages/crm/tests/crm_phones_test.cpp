/*
 * Checks the rules for a contact's phone numbers first as plain functions, then through the card
 * and its sheet on screen. The table tests call static helpers that normalise typed text and work
 * out the next list from an old list, a row index and the sheet's result. The screen tests open
 * the card with showCard(), reach the sheet by a click, and read what was saved from `saved`,
 * which gains one list for each call of onChanged. That callback also hands the list back to the
 * card, so later steps work on the rows left by earlier ones.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/detach.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_screen_fixture.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace crm_screens {
namespace {

using crm::CrmPhonesCard;
using crm::CrmPhoneSheet;
using crm::CrmPhoneSheetResult;
using crm_domain::CrmContactPhoneEntity;
using Phones = QList<CrmContactPhoneEntity>;

TEST(CrmPhoneNumbers, OnlyNumbersWithTheirCountryCodeAndSevenToFifteenDigitsAreTaken) {
    // The length limits count digits alone: "+40 (721) 555-014" has eleven, as the plus, spaces,
    // brackets and hyphen are dropped. A leading "00" becomes the plus and is not counted either.
    const struct {
        const char* typed;
        const char* stored;  // empty: refused
    } cases[] = {
        {"+373 69 123 456", "+37369123456"},
        {"+40 (721) 555-014", "+40721555014"},
        {"0040 721 555 014", "+40721555014"},      // "00" for "+"
        {"+123456", ""},                           // 6 digits
        {"+1234567", "+1234567"},                  // 7
        {"+123456789012345", "+123456789012345"},  // 15
        {"+1234567890123456", ""},                 // 16
        {"+", ""},                                 // what a new phone starts with
        {"", ""},
        {"0721 123 456", ""},   // national: no country code
        {"721 123 456", ""},    // no "+"
        {"+0721 123 456", ""},  // a country code never starts with 0
        {"00", ""},
        {"+40 721 5x5 014", ""},
    };
    for (const auto& c : cases) {
        const auto number = CrmPhoneSheet::numberOf(QString::fromUtf8(c.typed));
        // Looks at the first character: an empty expected text starts with the terminating zero
        // and so takes the branch for refused input.
        if (*c.stored) {
            ASSERT_TRUE(number.isRight()) << c.typed;
            EXPECT_EQ(number.right(), QString::fromUtf8(c.stored)) << c.typed;
        } else {
            ASSERT_TRUE(number.isLeft()) << c.typed;
            // Each refusal carries the same message, whether the number is too short, too long,
            // national or holds a letter.
            EXPECT_EQ(number.left()->as<common::OtherFailure>()->message(), crm_domain::CrmPhoneDigits::kMessage)
                << c.typed;
        }
    }
}

// The number is taken as given, so lists may hold short ones such as "+401". That works because
// applied() is tested on numbers that the sheet's check has already been through.
CrmContactPhoneEntity phone(qint64 id, const char* number, bool primary = false) {
    return {id, QString::fromUtf8(number), primary};
}

TEST(CrmPhoneNumbers, EveryChangeLeavesExactlyOneMainNumber) {
    // The mark sits on the middle phone, so the cases can change a phone before it, change one
    // after it and remove the marked one itself.
    const Phones three{phone(1, "+401"), phone(2, "+402", true), phone(3, "+403")};
    const struct {
        const char* what;
        Phones phones;
        // The position of the phone that the sheet was opened for; empty for a phone being added.
        std::optional<int> index;
        // The switch first, then the number. An empty number means "Remove".
        CrmPhoneSheetResult result;
        // An empty value means that there is nothing to save, which differs from an empty list:
        // that one is saved and leaves the contact without phones.
        std::optional<Phones> expected;
    } cases[] = {
        {"the first phone is the main one", {}, std::nullopt, {true, "+409"}, Phones{{std::nullopt, "+409", true}}},
        {"a second one without the switch keeps the main one",
         {phone(1, "+401", true)},
         std::nullopt,
         {false, "+409"},
         Phones{phone(1, "+401", true), {std::nullopt, "+409", false}}},
        {"a second one with the switch becomes main",
         {phone(1, "+401", true)},
         std::nullopt,
         {true, "+409"},
         Phones{phone(1, "+401", false), {std::nullopt, "+409", true}}},
        {"an edit keeps the id",
         three,
         0,
         {false, "+4011"},
         Phones{phone(1, "+4011"), phone(2, "+402", true), phone(3, "+403")}},
        {"an edit marked main takes the mark",
         three,
         2,
         {true, "+403"},
         Phones{phone(1, "+401"), phone(2, "+402"), phone(3, "+403", true)}},
        {"removing the main one makes the first main",
         three,
         1,
         {false, std::nullopt},
         Phones{phone(1, "+401", true), phone(3, "+403")}},
        {"removing the only one leaves none", {phone(1, "+401", true)}, 0, {false, std::nullopt}, Phones{}},
        {"a list without a mark gets one",
         {phone(1, "+401"), phone(2, "+402")},
         1,
         {false, "+402"},
         Phones{phone(1, "+401", true), phone(2, "+402")}},
        {"removing a phone not yet made changes nothing", three, std::nullopt, {false, std::nullopt}, std::nullopt},
    };
    // Works on plain lists without any widget. For example, taking index 1 out of `three` leaves
    // phones 1 and 3, neither marked, so the mark goes to phone 1.
    for (const auto& c : cases) EXPECT_EQ(CrmPhonesCard::applied(c.phones, c.index, c.result), c.expected) << c.what;
    // True when the phone in the sheet is, or will be, the sole one: adding to an empty list, or
    // editing the one entry. Adding a second phone is already false.
    EXPECT_TRUE(CrmPhonesCard::onlyPhone({}, std::nullopt));
    EXPECT_FALSE(CrmPhonesCard::onlyPhone({phone(1, "+401")}, std::nullopt));
    EXPECT_TRUE(CrmPhonesCard::onlyPhone({phone(1, "+401")}, 0));
    EXPECT_FALSE(CrmPhonesCard::onlyPhone(three, 0));
}

// The card and its sheet on screen, driven by a person's clicks and keys.
class CrmPhonesCardTest : public CrmScreenTest {
protected:
    void SetUp() override {
        CrmScreenTest::SetUp();
        shared::UrlLauncherUtils::setLauncher(launcher);
    }
    // The host is a child of the window, so it is deleted before the base class takes the window
    // down; the other way round it could be freed twice. The card goes with its host, and deleting
    // a null host does nothing.
    void TearDown() override {
        delete host;
        CrmScreenTest::TearDown();
        shared::UrlLauncherUtils::setLauncher(std::make_shared<shared::DesktopUrlLauncher>());
    }

    // Plays the part of the page around the card. Each change is recorded and then passed back
    // through setArgs(), because the card shows the list it is given.
    CrmPhonesCard* showCard(Phones phones, bool single = false, QString mainLabel = QStringLiteral("Primary"),
                            Layout layout = kNarrow) {
        openWindow(layout);
        host = new QWidget(m_shown.window());
        host->setGeometry(0, 0, std::min(layout.width, 480), 300);
        card = new CrmPhonesCard({.phones = std::move(phones),
                                  .onChanged = [this](Phones next) -> QCoro::Task<> {
                                      saved << next;
                                      // The remaining arguments are copied from the card, since
                                      // setArgs() replaces the whole set and a field left out
                                      // would fall back to its default. `busy` is left out on
                                      // purpose of that default.
                                      card->setArgs({.phones = next,
                                                     .onChanged = card->args().onChanged,
                                                     .mainLabel = card->args().mainLabel,
                                                     .single = card->args().single});
                                      // Makes the lambda a coroutine, as its return type requires,
                                      // although it waits for nothing.
                                      co_return;
                                  },
                                  .mainLabel = std::move(mainLabel),
                                  .single = single},
                                 host);
        card->setGeometry(16, 16, host->width() - 32, 260);
        host->show();
        card->show();
        testing_support::flushEvents();
        return card;
    }
    // The sheet comes up some time after the click, so it is looked up until found. settle() then
    // lets it come to rest before a test clicks into it.
    CrmPhoneSheet* openedSheet() {
        CrmPhoneSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = findShown<CrmPhoneSheet>()) != nullptr; });
        settle();
        return sheet;
    }
    // Replaces the text by keys and not with setText(), which would skip the input checks of the
    // field that real typing goes through.
    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    QWidget* host = nullptr;
    CrmPhonesCard* card = nullptr;
    // One entry per save, oldest first. Its size tells how many saves there were, so an empty list
    // proves that nothing was saved.
    QList<Phones> saved;
};

TEST_F(CrmPhonesCardTest, AddingTheFirstPhoneRefusesANationalNumberThenSavesItAsMain) {
    showCard({});
    EXPECT_TRUE(card->emptyLine()->isVisible());
    click(card->addButton());
    CrmPhoneSheet* sheet = openedSheet();
    EXPECT_EQ(sheet->field()->text(), "+");
    EXPECT_EQ(sheet->saveButton()->text(), "Add");
    EXPECT_EQ(sheet->removeButton(), nullptr);
    ASSERT_NE(sheet->mainSwitch(), nullptr);
    // The first phone is the main one in any case, so the switch is on and locked.
    EXPECT_TRUE(sheet->mainSwitch()->value());
    EXPECT_FALSE(sheet->mainSwitch()->isSwitchEnabled());
    look(QStringLiteral("phone_sheet_narrow"));

    // "+" alone, then a national number: refused, the sheet stays.
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    EXPECT_TRUE(sheet->error()->isVisible());
    type(sheet->field(), QStringLiteral("0721 123 456"));
    EXPECT_FALSE(sheet->error()->isVisible());  // an edit clears the message
    click(sheet->saveButton());
    EXPECT_EQ(sheet->error()->text(), crm_domain::CrmPhoneDigits::kMessage);
    look(QStringLiteral("phone_sheet_refused_narrow"));
    // Two refused attempts must not have reached onChanged.
    EXPECT_TRUE(saved.isEmpty());

    // Letters never get into the field.
    type(sheet->field(), QStringLiteral("+40 (721) abc555-014"));
    // Brackets, spaces and the hyphen stay in the field as typed. They are taken out when the
    // number is saved.
    EXPECT_EQ(sheet->field()->text(), "+40 (721) 555-014");
    click(sheet->saveButton());
    waitUntil([&] { return saved.size() == 1; });
    // The new phone has no id, and the number is stored as plus and digits without separators.
    EXPECT_EQ(saved[0], (Phones{{std::nullopt, "+40721555014", true}}));
    settle();
    ASSERT_EQ(card->rows().size(), 1);
    EXPECT_NE(card->rows()[0]->findChild<QWidget*>(QStringLiteral("crmPhoneMain")), nullptr);
}

TEST_F(CrmPhonesCardTest, AnotherNumberAndTheMainMarkAndRemovingIt) {
    showCard({phone(1, "+40721555014", true)}, false, QStringLiteral("Main"), kWide);
    click(card->addButton());
    CrmPhoneSheet* sheet = openedSheet();
    look(QStringLiteral("phone_sheet_wide"));
    ASSERT_NE(sheet->mainSwitch(), nullptr);
    EXPECT_FALSE(sheet->mainSwitch()->value());
    // The label is made from the card's mainLabel, "Main" here, followed by "number".
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("crmPhoneMainLabel"))->text(), "Main number");
    click(sheet->mainSwitch());
    type(sheet->field(), QStringLiteral("+373 69 123 456"));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    waitUntil([&] { return saved.size() == 1; });
    // The switch moves the mark rather than adding a second one, so the phone that was there
    // before is saved without it.
    EXPECT_EQ(saved[0], (Phones{phone(1, "+40721555014", false), {std::nullopt, "+37369123456", true}}));
    settle();

    // The new main number, opened: its switch cannot be turned off; Remove.
    ASSERT_EQ(card->rows().size(), 2);
    // Clicks ten pixels from the left edge at half height, which keeps clear of the call button
    // that the row also holds.
    click(card->rows()[1], QPoint(10, card->rows()[1]->height() / 2));
    sheet = openedSheet();
    EXPECT_EQ(sheet->saveButton()->text(), "Save");
    EXPECT_FALSE(sheet->mainSwitch()->isSwitchEnabled());
    click(sheet->removeButton());
    waitUntil([&] { return saved.size() == 2; });
    // Removing the marked phone gives the mark back to the one that is left.
    EXPECT_EQ(saved[1], (Phones{phone(1, "+40721555014", true)}));
}

TEST_F(CrmPhonesCardTest, SingleModeOffersOneNumberWithoutTheMarkAndBusyTakesNoEdits) {
    showCard({}, true);
    click(card->addButton());
    CrmPhoneSheet* sheet = openedSheet();
    // With room for one number there is nothing to choose, so the sheet has no switch. The number
    // is still saved as the main one below.
    EXPECT_EQ(sheet->mainSwitch(), nullptr);
    type(sheet->field(), QStringLiteral("+40721555014"));
    click(sheet->saveButton());
    waitUntil([&] { return saved.size() == 1; });
    EXPECT_EQ(saved[0], (Phones{{std::nullopt, "+40721555014", true}}));
    settle();
    // One number fills the card in this mode, so the way to add another goes away.
    EXPECT_FALSE(card->addButton()->isVisible());
    EXPECT_EQ(card->rows()[0]->findChild<QWidget*>(QStringLiteral("crmPhoneMain")), nullptr);

    // While it saves: rows ignore taps, the call button still calls.
    CrmPhonesCard::Phones shown = card->args().phones;
    card->setArgs({.phones = shown, .busy = true, .onChanged = card->args().onChanged, .single = true});
    EXPECT_TRUE(card->spinner()->isVisible());
    click(card->rows()[0], QPoint(10, card->rows()[0]->height() / 2));
    // The click should open nothing, so events are run before looking; otherwise a sheet that
    // opens late would go unnoticed.
    testing_support::flushEvents();
    EXPECT_EQ(findShown<CrmPhoneSheet>(), nullptr);
    click(card->callButton(0));
    waitUntil([&] { return launcher->opened.size() == 1; });
    EXPECT_EQ(launcher->opened[0], "tel:+40721555014");
}

TEST_F(CrmPhonesCardTest, DismissingTheSheetChangesNothing) {
    showCard({phone(1, "+40721555014", true)});
    ASSERT_EQ(card->rows().size(), 1);
    // Stops here if the row is not on screen, since the click below would then miss and the wait
    // for the sheet would fail with a less clear cause.
    ASSERT_TRUE(card->rows()[0]->isVisible());
    click(card->rows()[0], QPoint(10, card->rows()[0]->height() / 2));
    CrmPhoneSheet* sheet = openedSheet();
    type(sheet->field(), QStringLiteral("+40 999 999 999"));
    m_navigator->pop();  // as a tap on the barrier does
    settle();
    // Waits for the sheet to be gone before `saved` is read, so that a save made while closing
    // would be seen too.
    waitUntil([] { return findShown<CrmPhoneSheet>() == nullptr; });
    settle();
    EXPECT_TRUE(saved.isEmpty());
}

}  // namespace
}  // namespace crm_screens
