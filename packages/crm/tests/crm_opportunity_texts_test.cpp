/*
 * Checks the texts and states the opportunity page derives from its records, then shows two of its
 * widgets in real windows. The first tests are mostly tables: each row holds an input with its
 * expected result, and time is measured from one fixed moment. The widget tests need a running
 * QApplication and use the QTRY macros, because sizes settle in the event loop after a change.
 * Small builders fill in the fields a case depends on and leave the rest at their defaults.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "crm/pages/opportunity/crm_opportunity_page.h"
#include "crm/pages/opportunity/crm_opportunity_stage_bar.h"
#include "crm/pages/opportunity/crm_stage_picker_sheet.h"
#include "crm/widgets/crm_field_groups.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_record_lists.h"
#include "shared/theme/screen_scale.h"

namespace crm {
namespace {

using common::DateTime;
using crm_domain::CrmOpportunityDetailEntity;
using crm_domain::CrmStageEntity;

// A fixed noon in UTC keeps ages and overdue checks independent of the machine's clock.
const DateTime kNow = DateTime::utc(2024, 6, 1, 12);

// A negative argument gives a moment after kNow, which the first case of the age test uses.
DateTime ago(qint64 seconds) { return kNow.addSeconds(-seconds); }

TEST(CrmOpportunityTexts, TheAgeInTheStage) {
    const qint64 hour = 3600, day = 24 * hour;
    // From hours upward the cases sit on both sides of each change of unit. Units are cut, not
    // rounded: 59 days hold 8 whole weeks (56 days), and 729 days hold 24 months of 30 days (720).
    // One day more gives 2 years of 365 days.
    const struct {
        qint64 ago;
        const char* text;
    } cases[] = {{-5 * hour, "just now"}, {0, "just now"},   {59 * 60, "just now"}, {5 * hour, "5h"},
                 {23 * hour, "23h"},      {day, "1d"},       {13 * day, "13d"},     {14 * day, "2w"},
                 {59 * day, "8w"},        {60 * day, "2mo"}, {729 * day, "24mo"},   {730 * day, "2y"}};
    for (const auto& c : cases) EXPECT_EQ(CrmOpportunityPage::ageText(ago(c.ago), kNow), c.text) << c.ago;
    // An unknown start gives no text at all, which differs from "just now" for a start in the
    // future.
    EXPECT_EQ(CrmOpportunityPage::ageText(std::nullopt, kNow), std::nullopt);
}

TEST(CrmOpportunityTexts, ProbabilityRoundsHalvesAwayFromZeroAndAmountsNeedANumber) {
    EXPECT_EQ(CrmOpportunityPage::probabilityText(37.5), "38% probability");
    EXPECT_EQ(CrmOpportunityPage::probabilityText(37.49), "37% probability");
    // This case tells the rounding rules apart: rounding halves to the even number would give 0
    // here, while 37.5 becomes 38 under both rules.
    EXPECT_EQ(CrmOpportunityPage::probabilityText(0.5), "1% probability");
    // The group and decimal signs come from the default locale, which holds for the whole process,
    // so the test sets it rather than rely on the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Formatting goes through a number, so "1000.00" loses its zeros and gains a comma. A zero, a
    // missing value or a word gives no text, and the currency is then not shown alone.
    const struct {
        std::optional<QString> value;
        std::optional<QString> currency;
        std::optional<QString> text;
    } cases[] = {{QStringLiteral("1234.5"), QStringLiteral("€"), QStringLiteral("1,234.5 €")},
                 {QStringLiteral("1000.00"), std::nullopt, QStringLiteral("1,000")},
                 {QStringLiteral("0"), QStringLiteral("€"), std::nullopt},
                 {QStringLiteral(""), QStringLiteral("€"), std::nullopt},
                 {std::nullopt, QStringLiteral("€"), std::nullopt},
                 {QStringLiteral("soon"), QStringLiteral("€"), std::nullopt}};
    for (const auto& c : cases) {
        CrmOpportunityDetailEntity record;
        record.value = c.value;
        record.currency = c.currency;
        EXPECT_EQ(CrmOpportunityPage::amountText(record), c.text) << c.value.value_or("(none)").toStdString();
    }
}

CrmStageEntity stage(qint64 id, const char* name) {
    CrmStageEntity s;
    s.id = id;
    s.name = QString::fromLatin1(name);
    return s;
}

TEST(CrmOpportunityTexts, TheStageBarByThePlaceOfTheStage) {
    // The ids 1, 2 and 3 stand at places 0, 1 and 2, so a result that confuses a stage's id with
    // its place fails.
    const QList<CrmStageEntity> stages{stage(1, "New"), stage(2, "Proposal"), stage(3, "Won")};
    // The neighbours and the buttons are separate results. While a move runs, the middle stage
    // still has neighbours 1 and 3 but all three buttons are off. With the pipeline unknown, the
    // steps are off and the picker stays on, so the user can still choose a stage. A stage outside
    // the list gives place -1 and no neighbours.
    const struct {
        const char* name;
        std::optional<qint64> stage;
        bool moving;
        bool hasPipeline;
        int current;
        std::optional<qint64> previous;
        std::optional<qint64> next;
        bool canBack, canPick, canForward;
    } cases[] = {
        {"first", 1, false, true, 0, std::nullopt, 2, false, true, true},
        {"middle", 2, false, true, 1, 1, 3, true, true, true},
        {"last", 3, false, true, 2, 2, std::nullopt, true, true, false},
        {"not in the pipeline", 9, false, true, -1, std::nullopt, std::nullopt, false, true, false},
        {"no stage", std::nullopt, false, true, -1, std::nullopt, std::nullopt, false, true, false},
        {"moving", 2, true, true, 1, 1, 3, false, false, false},
        {"pipeline unknown", 2, false, false, 1, 1, 3, false, true, false},
    };
    for (const auto& c : cases) {
        CrmOpportunityDetailEntity record;
        if (c.stage) record.stage = crm_domain::CrmOpportunityStageRef{*c.stage, QStringLiteral("S"), {}, "OPEN"};
        const auto s = crmOpportunityStageBarState(stages, c.hasPipeline, true, record, c.moving, kNow);
        EXPECT_EQ(s.current, c.current) << c.name;
        // Stages are compared by id, and a missing neighbour becomes nullopt before anything reads
        // through it.
        EXPECT_EQ(s.previous ? std::optional(s.previous->id) : std::nullopt, c.previous) << c.name;
        EXPECT_EQ(s.next ? std::optional(s.next->id) : std::nullopt, c.next) << c.name;
        EXPECT_EQ(s.canBack, c.canBack) << c.name;
        EXPECT_EQ(s.canPick, c.canPick) << c.name;
        EXPECT_EQ(s.canForward, c.canForward) << c.name;
    }
    CrmOpportunityDetailEntity none;
    EXPECT_EQ(crmOpportunityStageBarState(stages, true, true, none, false, kNow).stageName, "No stage");
    // The third argument decides this on its own: the "no stage" case above has the same input
    // with true there and can pick.
    EXPECT_FALSE(crmOpportunityStageBarState(stages, true, false, none, false, kNow).canPick);
    // A closed stage hides the probability; an open one rounds it.
    CrmOpportunityDetailEntity won;
    won.probability = 37.5;
    won.stage = crm_domain::CrmOpportunityStageRef{3, QStringLiteral("Won"), {}, QStringLiteral("WON")};
    EXPECT_EQ(crmOpportunityStageBarState(stages, true, true, won, false, kNow).probability, std::nullopt);
    // The stage keeps its id and its name "Won", so the probability comes back because of the kind
    // alone.
    won.stage->kind = QStringLiteral("OPEN");
    EXPECT_EQ(crmOpportunityStageBarState(stages, true, true, won, false, kNow).probability, "38% probability");
}

TEST(CrmOpportunityTexts, ThePickerPanesAreAsTallAsTheLongestListWithinBounds) {
    // Builds the given number of pipelines, each with the same number of stages, so a case can
    // make either of the two lists the longer one.
    const auto pipelines = [](int count, int stages) {
        QList<crm_domain::CrmPipelineEntity> list(count);
        for (auto& p : list)
            for (int i = 0; i < stages; ++i) p.stages << stage(i, "S");
        return list;
    };
    // A limit far above the other results leaves the row count and the lower bound to decide.
    const qreal big = 10000;
    EXPECT_DOUBLE_EQ(CrmStagePickerSheet::paneHeight({}, big), shared::units::h(120));
    EXPECT_DOUBLE_EQ(CrmStagePickerSheet::paneHeight(pipelines(1, 1), big), shared::units::h(120));
    // The longer of the two lists counts: 2 pipelines with 6 stages give 6 rows, 6 × 44 + 12 = 276
    // before scaling. One row would give 56, which is why the cases above end at the lower bound
    // of 120.
    EXPECT_DOUBLE_EQ(CrmStagePickerSheet::paneHeight(pipelines(2, 6), big), shared::units::h(6 * 44 + 12));
    EXPECT_DOUBLE_EQ(CrmStagePickerSheet::paneHeight(pipelines(8, 3), big), shared::units::h(8 * 44 + 12));
    // Forty rows would need 40 × 44 + 12 = 1772, so the limit wins. It is already in final pixels
    // and is not scaled again.
    EXPECT_DOUBLE_EQ(CrmStagePickerSheet::paneHeight(pipelines(2, 40), 300), 300);
}

crm_domain::CrmOpportunityProductEntity product(double quantity, double price, std::optional<QString> currency) {
    crm_domain::CrmOpportunityProductEntity p;
    p.quantity = quantity;
    p.price = price;
    p.currency = std::move(currency);
    return p;
}

TEST(CrmOpportunityTexts, ProductTotalsNeverAddDifferentCurrencies) {
    // Set here as well, because the comma in "2,005" below depends on it and tests may run alone
    // or in another order.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(crmProductLine(product(2, 10.5, QStringLiteral("EUR"))).detail, "2 × 10.5 EUR");
    EXPECT_EQ(crmProductLine(product(2, 10.5, QStringLiteral("EUR"))).total, "21 EUR");
    // In the last case the lines without a currency form a sum of their own, 5 + 2 × 1000 = 2005.
    // It comes first because such a line opens the list; the dollars follow with 2 + 1 = 3. An
    // empty list still yields one entry, "0".
    const struct {
        const char* name;
        QList<crm_domain::CrmOpportunityProductEntity> products;
        QStringList totals;
    } cases[] = {
        {"none", {}, {"0"}},
        {"one currency", {product(2, 10.5, "EUR"), product(1, 3, "EUR")}, {"24 EUR"}},
        // 21 EUR and 3 USD are not 24 of anything: one sum per currency, in order of appearance.
        {"two currencies", {product(2, 10.5, "EUR"), product(1, 3, "USD")}, {"21 EUR", "3 USD"}},
        {"mixed and plain",
         {product(1, 5, std::nullopt), product(1, 2, "USD"), product(2, 1000, std::nullopt), product(1, 1, "USD")},
         {"2,005", "3 USD"}},
    };
    for (const auto& c : cases) EXPECT_EQ(crmProductTotals(c.products), c.totals) << c.name;
}

TEST(CrmOpportunityTexts, TaskAndMeetingRowsTellDoneOverduePastAndCancelled) {
    crm_domain::TaskEntity task;
    task.deadline = ago(3600);
    task.owner = crm_domain::TaskPersonEntity{QStringLiteral("1"), QStringLiteral("Ana"), {}, {}};
    auto look = crmTaskRowLook(task, kNow);
    EXPECT_TRUE(look.overdue);
    EXPECT_FALSE(look.done);
    // The expected text is converted to local time too, so the check holds in any time zone.
    EXPECT_EQ(look.meta, task.deadline->toLocal().toQDateTime().toString("d MMM, HH:mm") + " · Ana");
    // The deadline stays in the past, so this shows that completion takes precedence over being
    // overdue.
    task.completedAt = kNow;
    look = crmTaskRowLook(task, kNow);
    EXPECT_TRUE(look.done);
    EXPECT_FALSE(look.overdue);
    task.deadline.reset();
    task.owner.reset();
    // With deadline and owner both gone, the fallback text stands alone, without a separator left
    // over.
    EXPECT_EQ(crmTaskRowLook(task, kNow).meta, "No due date");

    crm_domain::CrmMeetingEntity meeting;
    meeting.startsAt = ago(3 * 3600);
    meeting.endsAt = ago(2 * 3600);
    meeting.location = QStringLiteral("Office");
    auto m = crmMeetingRowLook(meeting, kNow);
    EXPECT_TRUE(m.past);
    EXPECT_FALSE(m.canceled);
    // Month names are taken from English explicitly, whatever default locale an earlier test has
    // set.
    const auto local = [](const DateTime& t, const char* pattern) {
        return QLocale(QLocale::English).toString(t.toLocal().toQDateTime(), QString::fromLatin1(pattern));
    };
    EXPECT_EQ(m.meta, local(meeting.startsAt, "d MMM, HH:mm") + " – " + local(meeting.endsAt, "HH:mm") + " · Office");
    // The meeting now starts a day after kNow and ends an hour later. It is still expected to look
    // past, which can therefore come from the cancellation alone.
    meeting.startsAt = kNow.addSeconds(86400);
    meeting.endsAt = kNow.addSeconds(90000);
    meeting.status = QStringLiteral("canceled");
    m = crmMeetingRowLook(meeting, kNow);
    EXPECT_TRUE(m.past);
    EXPECT_TRUE(m.canceled);
    EXPECT_TRUE(m.meta.endsWith(" · Canceled"));
    // The times stay in the future from the step before. Without the status the row stops looking
    // past, and an all-day meeting shows its date with no hours.
    meeting.status.clear();
    meeting.isAllDay = true;
    meeting.location.clear();
    EXPECT_EQ(crmMeetingRowLook(meeting, kNow).meta, local(meeting.startsAt, "d MMM y"));
    EXPECT_FALSE(crmMeetingRowLook(meeting, kNow).past);
}

TEST(CrmOpportunityTexts, SectionStatesKeepLoadedItemsThroughReloadsAndFailures) {
    // Items win over every other flag, so a reload or an error does not blank a filled section.
    // Without items, a section that is loading or has not loaded yet shows loading; once loaded,
    // an error means failed and no error means empty. The first row matters most: a section that
    // has not started must not claim to be empty.
    const struct {
        bool items, loading, loaded, error;
        CrmSectionShows shows;
    } cases[] = {
        {false, false, false, false, CrmSectionShows::loading}, {false, true, true, false, CrmSectionShows::loading},
        {false, false, true, true, CrmSectionShows::failed},    {false, false, true, false, CrmSectionShows::empty},
        {true, true, true, false, CrmSectionShows::items},      {true, false, true, true, CrmSectionShows::items},
    };
    // The rows have no names, so a failure prints the four flags in the order of the struct to
    // identify its row.
    for (const auto& c : cases)
        EXPECT_EQ(crmSectionShows(c.items, c.loading, c.loaded, c.error), c.shows)
            << c.items << c.loading << c.loaded << c.error;
}

// Without a group id the field stays ungrouped and groupName is ignored.
crm_domain::CrmCustomFieldEntity definition(qint64 id, std::optional<qint64> group, const char* groupName = "") {
    crm_domain::CrmCustomFieldEntity d;
    d.id = id;
    if (group) d.group = crm_domain::CrmCustomFieldGroupEntity{*group, QString::fromLatin1(groupName), 0};
    return d;
}

crm_domain::CrmCustomFieldDisplay value(qint64 id, std::optional<QString> group = std::nullopt) {
    crm_domain::CrmCustomFieldDisplay v;
    v.fieldId = id;
    v.groupName = std::move(group);
    return v;
}

// Flattens a grouping into lines such as "20(Money):2,4", that is key, title and field ids in
// order, so one comparison covers them all. The general line comes first even when it has no ids.
QStringList shapeOf(const CrmCustomFieldGrouping& g) {
    QStringList out;
    QStringList general;
    // An entry may lack a definition, and then its value must be present, since the id is read
    // from there.
    for (const auto& e : g.general) general << QString::number(e.definition ? e.definition->id : e.value->fieldId);
    out << "general:" + general.join(',');
    for (const auto& group : g.groups) {
        QStringList ids;
        for (const auto& e : group.entries) ids << QString::number(e.definition ? e.definition->id : e.value->fieldId);
        out << group.key + "(" + group.title + "):" + ids.join(',');
    }
    return out;
}

TEST(CrmOpportunityTexts, CustomFieldsGroupByTheFirstFieldOfEachGroupWithTheKeyRuleGiven) {
    // Field 4 belongs to group 20 but comes after field 3 of group 30. Group 20 still stands first
    // with 2 and 4 together, because a group takes its place from its first field.
    const QList<crm_domain::CrmCustomFieldEntity> definitions{definition(1, std::nullopt), definition(2, 20, "Money"),
                                                              definition(3, 30, "Dates"), definition(4, 20, "Money"),
                                                              definition(5, std::nullopt)};
    // The values are out of order so the result can show that the order comes from the
    // definitions.
    const QList<crm_domain::CrmCustomFieldDisplay> values{value(4), value(9), value(1)};
    const auto plain = crmGroupCustomFields(definitions, values, crmPlainGroupKey);
    EXPECT_EQ(shapeOf(plain), (QStringList{"general:1,5", "20(Money):2,4", "30(Dates):3"}));
    // Each definition holds its value; a value without a definition is not shown.
    EXPECT_TRUE(plain.general[0].value.has_value());
    // Field 5 has no stored value, yet it keeps its place in the general list with an empty one.
    EXPECT_FALSE(plain.general[1].value.has_value());
    // The key rule changes the keys alone: titles, order and members stay as above.
    EXPECT_EQ(shapeOf(crmGroupCustomFields(definitions, values, crmPrefixedGroupKey)),
              (QStringList{"general:1,5", "group:20(Money):2,4", "group:30(Dates):3"}));
    // Without definitions the values alone, keyed by their group's name.
    const QList<crm_domain::CrmCustomFieldDisplay> stored{value(7, QStringLiteral("Commercial")), value(8),
                                                          value(9, QStringLiteral("")),
                                                          value(6, QStringLiteral("Commercial"))};
    // Fields 7 and 6 join under one name although others lie between them, and they keep the
    // stored order instead of being sorted by id. Field 8 names no group and goes to the general
    // list.
    EXPECT_EQ(shapeOf(crmGroupCustomFields({}, stored, crmPlainGroupKey)),
              (QStringList{"general:8", "Commercial(Commercial):7,6", "():9"}));
    EXPECT_EQ(shapeOf(crmGroupCustomFields({}, stored, crmPrefixedGroupKey)),
              (QStringList{"general:8", "group:Commercial(Commercial):7,6", "group:():9"}));
}

}  // namespace
}  // namespace crm

namespace crm {
namespace {

// A painted list of a record's rows inside a page that scrolls, shown at a
// phone's width.
class CrmListRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scroll.resize(360, 300);
        // The body follows the width of the scroll area, which lets a test change the row width by
        // resizing the window.
        scroll.setWidgetResizable(true);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        // The callback records each opened row in the fixture, in order, for the tests to compare.
        list = new CrmListRows([this](int row) { opened << row; });
        column->addWidget(list);
        // The extra space makes the page taller than its 300 pixels. Without it nothing could
        // scroll in the wheel test.
        column->addSpacing(900);
        // The scroll area takes ownership of the body, and with it the column and the list.
        scroll.setWidget(body);
        scroll.show();
        // Positions mean little until the window is on screen; a failure here stops the test
        // before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    }
    static CrmListRowPaint row(const QString& title, bool tappable = true) {
        return {.leading = CrmListRowPaint::Leading::ring,
                .title = title,
                .meta = QStringLiteral("1 Jan, 10:00 · Ana Petrescu"),
                .tappable = tappable};
    }
    // Different rows for press and release imitate a finger that slides away. The events go to the
    // viewport because that is the widget which receives the mouse, and rowRect is used in its
    // coordinates.
    void tap(int pressRow, int releaseRow) {
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->rowRect(pressRow).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->rowRect(releaseRow).center());
    }
    int lineOfTitle() const { return qRound(QFontMetricsF(shared::MiniAppText::rowTitle().font()).lineSpacing()); }

    QScrollArea scroll;
    // Owned by the body through its layout, so it is not deleted here.
    CrmListRows* list = nullptr;
    QList<int> opened;
};

TEST_F(CrmListRowsTest, RowsAreAsTallAsTheirTitlesUpToTwoLinesAndTheListAsTallAsItsRows) {
    const QString words = QStringLiteral("Send the relaunch offer with the new prices to the whole purchasing team");
    list->setRows({row(QStringLiteral("Call back")), row(words), row(words + u' ' + words + u' ' + words),
                   row(QStringLiteral("Kick-off"))});
    // The height follows the rows after a layout pass, so wait for it before measuring any row.
    QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
    const int one = list->rowRect(0).height();
    const int two = list->rowRect(1).height();
    // A title that wraps adds one line; one that goes on is cut at the second line.
    EXPECT_NEAR(two - one, lineOfTitle(), 1);
    EXPECT_EQ(list->rowRect(2).height(), two);
    // The last row has no divider below it.
    EXPECT_EQ(list->rowRect(3).height(), one - 1);
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += list->rowRect(i).height();
    // The rows fill the list exactly, with no gap between them and no margin around them.
    EXPECT_EQ(list->height(), sum);
    // Wider, the long title fits on one line and the list follows.
    scroll.resize(1400, 300);
    QTRY_COMPARE(list->rowRect(1).height(), one);
    QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
}

TEST_F(CrmListRowsTest, ATapOpensItsRowOnlyWhenItBeganThereAndTheRowOpens) {
    list->setRows({row(QStringLiteral("Call back")), row(QStringLiteral("Total"), false), row(QStringLiteral("Demo"))});
    QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
    // The later row is tapped first, so the result shows which row was reported and in what order,
    // not just how many taps arrived.
    tap(2, 2);
    tap(0, 0);
    tap(1, 1);  // a row that opens nothing
    tap(0, 2);  // a press that ends on another row
    EXPECT_EQ(opened, (QList<int>{2, 0}));
}

TEST_F(CrmListRowsTest, TheWheelScrollsThePageAroundTheList) {
    list->setRows({row(QStringLiteral("Call back")), row(QStringLiteral("Demo"))});
    QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
    // A wheel turned over the list's first row, as the window system hands it over.
    const QPoint at = list->rowRect(0).center();
    // The angle of -120 is one notch of an ordinary wheel turned downward; there is no pixel
    // distance and no scroll phase.
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Delivered as QTest delivers its mouse events to widgets.
    QApplication::instance()->notify(list->viewport(), &wheel);
    // The distance of one notch depends on the system's settings, so any movement of the page will
    // do.
    EXPECT_GT(scroll.verticalScrollBar()->value(), 0);
    // The list has a scroll bar of its own, and it must stay still: the list is as tall as its
    // rows and has to leave the wheel to the page.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace crm

namespace crm {
namespace {

TEST(CrmValueLabel, AHiddenValueHoldsItsWholeTextAndIsCutOnceItShowsNarrow) {
    const QString value = QStringLiteral("Northwind Studio, the second floor of the old harbour building");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new CrmValueLabel;
    // Hidden before it joins the layout, so no width has been given to it when the text is set.
    label->hide();
    column->addWidget(label);
    window.resize(160, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    label->setFullText(value);
    // The text must not be cut to whatever size a hidden label happens to have.
    EXPECT_EQ(label->text(), value);
    label->show();
    // U+2026 is the single ellipsis character, not three dots. The cut comes once the layout has
    // given the shown label its width, hence the wait.
    QTRY_VERIFY(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    // The tooltip carries the whole value while the label is cut.
    EXPECT_EQ(label->toolTip(), value);
    window.resize(1600, 60);
    // The whole value comes back at 1600 pixels, so the label has to keep the full text apart from
    // the cut one. The tooltip then goes, as it would repeat what is shown.
    QTRY_COMPARE(label->text(), value);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

}  // namespace
}  // namespace crm
