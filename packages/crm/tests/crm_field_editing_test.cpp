/*
 * Tests how CRM fields are shown, edited and saved, from pure helpers up to rows, sheets and
 * buttons on a shown page. The plain TEST cases feed tables of inputs to helpers and compare the
 * results. The fixture-based cases open a window, push a page and drive it with mouse and key
 * events. A save stays open until the test answers it, through record.calls in one fixture and
 * through completers in the other, so a test can check the state between request and answer. Since
 * pushes, sheets and answers run asynchronously, the tests wait or flush events before they assert
 * on the outcome.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/detach.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm_field_test_support.h"
#include "crm_screen_fixture.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/time_sheet.h"
#include "shared/widgets/controls/toggles/animated_switch.h"
#include "testing/time_zone.h"

namespace crm {
namespace {

using namespace crm_screens;
using namespace crm_fields;
using common::Json;
using crm_domain::CrmCustomFieldOptionEntity;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmOpportunityTagRef;

// One editor serves the whole table because it looks the pending value up at each call. A pending
// value wins only where its kind fits: a pending true leaves shownText at "stored" while shownBool
// turns true. A pending "  " counts as emptied, so it gives nullopt and does not fall back to
// "stored".
TEST(CrmFieldEditorTables, ShownTextFollowsThePendingValueOfItsKind) {
    FieldRecord record;
    QWidget context;
    CrmFieldEditor editor(&context, record);
    const CrmFieldKey key = crmCustomFieldKey(5);
    struct Case {
        const char* what;
        std::optional<CrmPendingValue> pending;
        std::optional<QString> text;
        // The expected shownBool when the stored flag is false.
        bool flag;
    };
    const Case cases[] = {
        {"nothing pending", std::nullopt, QStringLiteral("stored"), false},
        {"a pending text", CrmPendingValue(QStringLiteral("typed")), QStringLiteral("typed"), false},
        {"a blank pending text", CrmPendingValue(QStringLiteral("  ")), std::nullopt, false},
        {"a pending flag", CrmPendingValue(true), QStringLiteral("stored"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The map is emptied first, or the value of the previous case would still be pending under
        // the same key. The "nothing pending" case relies on that too, as it inserts nothing.
        record.pendingValues.update([&](auto& values) {
            values.clear();
            if (c.pending) values.insert(key, *c.pending);
        });
        EXPECT_EQ(editor.shownText(key, QStringLiteral("stored")), c.text);
        EXPECT_EQ(editor.shownBool(key, false), c.flag);
    }
}

TEST(CrmFieldEditorTables, DaysIconsCodesAndRawValues) {
    struct Day {
        QDate date;
        const char* iso;
    };
    // Years below 1000 are padded to four digits: year 5 gives "0005-03-07". The saved text has to
    // keep the ISO shape whatever the year.
    for (const Day& d : {Day{QDate(2024, 5, 1), "2024-05-01"}, Day{QDate(987, 12, 31), "0987-12-31"},
                         Day{QDate(5, 3, 7), "0005-03-07"}})
        EXPECT_EQ(CrmFieldEditor::isoDay(d.date), QString::fromUtf8(d.iso));

    using shared::AppIcons;
    // "rating" and the empty type are not among the kinds with an icon of their own, so they pin
    // down the fallback, which is the icon of "text".
    const std::pair<const char*, shared::IconBuilder> icons[] = {
        {"long_text", AppIcons::documentText}, {"number", AppIcons::taskHash},
        {"money", AppIcons::taskWallet},       {"boolean", AppIcons::squareCheckedIcon},
        {"date", AppIcons::calendar},          {"datetime", AppIcons::calendarOption},
        {"select", AppIcons::taskRadio},       {"multiselect", AppIcons::cardChecklist},
        {"formula", AppIcons::taskCode},       {"user", AppIcons::person},
        {"relation", AppIcons::link},          {"file", AppIcons::attachDocument},
        {"email", AppIcons::mailIcon},         {"phone", AppIcons::phoneIcon},
        {"url", AppIcons::globeIcon},          {"text", AppIcons::postBold},
        {"rating", AppIcons::postBold},        {"", AppIcons::postBold},
    };
    for (const auto& [type, icon] : icons) EXPECT_EQ(CrmFieldRow::iconOf(QString::fromUtf8(type)), icon) << type;

    const auto colours = definition(3, QStringLiteral("multiselect"), QStringLiteral("Colours"),
                                    {{QStringLiteral("r"), QStringLiteral("red"), QStringLiteral("Red")},
                                     {QStringLiteral("g"), QStringLiteral("green"), QStringLiteral("Green")},
                                     {QStringLiteral("b"), QStringLiteral("blue"), QStringLiteral("Blue")}});
    // By code, by value, by label (the value standing in for a missing label); no match is skipped.
    const auto held = display(3, QStringLiteral("multiselect"), QStringLiteral("Blue, Red"),
                              {Json{{"code", "b"}}, Json{{"value", "red"}}, Json{{"label", "Green"}},
                               Json{{"code", ""}, {"value", "Green"}}, Json{{"value", "violet"}}});
    // The result follows the order of the held values, not the definition's red, green, blue. The
    // item with an empty code and the value "Green" matches the label of g, which is already in
    // the list, so g appears once. "violet" matches nothing and drops out.
    EXPECT_EQ(CrmFieldEditor::currentCodes(colours, held), (QList<QString>{"b", "r", "g"}));

    struct Raw {
        const char* what;
        QList<Json> values;
        std::optional<QString> first;
    };
    // An item without a "value" is passed over, so the second case skips {"code": "x"} and finds
    // "TRUE", its letter case untouched. A JSON number comes back as text, 12.5 as "12.5".
    const Raw raws[] = {
        {"none", {}, std::nullopt},
        {"the first item with a value", {Json{{"code", "x"}}, Json{{"value", "TRUE"}}}, QStringLiteral("TRUE")},
        {"a number as text", {Json{{"value", 12.5}}}, QStringLiteral("12.5")},
    };
    for (const Raw& r : raws)
        EXPECT_EQ(CrmFieldEditor::firstRawValue(display(1, QStringLiteral("text"), {}, r.values)), r.first) << r.what;
    // A date-time in UTC is shown in local time; an unreadable one is none.
    const auto moment =
        CrmFieldEditor::currentDate(display(1, QStringLiteral("datetime"), {}, {rawValue("2024-05-01T07:30:00.000Z")}));
    ASSERT_TRUE(moment.has_value());
    // Comparing both sides in UTC makes this hold in whatever zone the test runs. QDateTime
    // equality compares moments and ignores the time spec, so the local spec needs the separate
    // check that follows.
    EXPECT_EQ(moment->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(7, 30), Qt::UTC));
    EXPECT_EQ(moment->timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(CrmFieldEditor::currentDate(display(1, QStringLiteral("date"), {}, {rawValue("soon")})).has_value());
}

// picked() joins two lists and ignores the order of the codes, which are option ids as text. From
// the present tags 4, 2, 9 it keeps 4 and 2 in their present order and drops 9, which was not
// picked. Then it adds the new ids 1 and 7 as the options list them, giving Hot, Renewal, A-list,
// Partner.
TEST(CrmTagsEditorTables, KeptTagsComeFirstThenNewOnesInOptionOrder) {
    const QList<CrmOpportunityTagRef> present{{4, QStringLiteral("Hot"), QStringLiteral("#D92D20")},
                                              {2, QStringLiteral("Renewal"), std::nullopt},
                                              {9, QStringLiteral("Old"), std::nullopt}};
    const QList<CrmFilterOptionEntity> options{{1, QStringLiteral("A-list")},
                                               {2, QStringLiteral("Renewal")},
                                               {4, QStringLiteral("Hot")},
                                               {7, QStringLiteral("Partner")}};
    // Picked in another order than either list.
    const QList<CrmOpportunityTagRef> tags = CrmTagsEditor::picked(present, options, {"7", "2", "1", "4"});
    QStringList names;
    for (const auto& tag : tags) names << tag.name;
    EXPECT_EQ(names, (QStringList{"Hot", "Renewal", "A-list", "Partner"}));
    EXPECT_EQ(tags[0].color, QStringLiteral("#D92D20")) << "a kept tag keeps its colour";
    EXPECT_FALSE(tags[3].color.has_value());
    // With no codes at all the present tags go too; an empty choice means no tags, not
    // "unchanged".
    EXPECT_TRUE(CrmTagsEditor::picked(present, options, {}).isEmpty());

    const QColor red = QColor::fromRgb(0xD9, 0x2D, 0x20);
    const auto [fill, text] = CrmTagsEditor::chipColors(QStringLiteral("#D92D20"));
    EXPECT_EQ(text, red);
    // rgb() leaves the alpha out, so this compares the hue alone and the next line checks the
    // transparency. The tolerance is there because alpha is stored in coarse steps: 0.14 of 255 is
    // 35.7, and a whole 36 reads back as about 0.141.
    EXPECT_EQ(fill.rgb(), red.rgb());
    EXPECT_NEAR(fill.alphaF(), 0.14, 0.01);
    // Four ways to have no usable colour, all giving the same default pair. "D92D20x" has the
    // seven characters of a proper value but no leading #, so length alone must not be enough, and
    // "#12345" is one digit short.
    for (const std::optional<QString>& color : {std::optional<QString>(), std::optional<QString>("D92D20x"),
                                                std::optional<QString>("#12345"), std::optional<QString>("")}) {
        const auto [f, t] = CrmTagsEditor::chipColors(color);
        EXPECT_EQ(f, QColor::fromRgba(0xFFF4EFFE)) << color.value_or("none").toStdString();
        EXPECT_EQ(t, QColor::fromRgba(0xFF5B21B6));
    }
}

// The fields on a shown page, poked with real events.
class CrmFieldScreenTest : public CrmScreenTest {
protected:
    void TearDown() override {
        // Saves the test left open are failed before the base fixture tears down, so none is still
        // waiting for an answer by then.
        testing_support::failUnanswered(record.calls);
        CrmScreenTest::TearDown();
    }
    // Returns once the page is visible and settled, so a test can click at once. The page works on
    // the fixture's record, which is how saves started on it end up in record.calls. Both lists
    // are taken by value and moved on, so a caller can pass the same lists again for another
    // layout.
    FieldPage* show(QList<CrmCustomFieldEntity> definitions, QList<CrmCustomFieldDisplay> values,
                    Layout layout = kNarrow) {
        openWindow(layout);
        auto* page = new FieldPage(record, std::move(definitions), std::move(values));
        // The test body is no coroutine and cannot await the push, so the task is detached and its
        // effect, the visible page, is waited for instead.
        common::detach(shared::AppRouter::pushSlideRightAny(page), QStringLiteral("the field page"));
        waitUntil([&] { return page->isVisible(); });
        settle();
        return page;
    }
    // Clicks into the entry and types, then leaves it by clicking the page's top bar.
    static void typeInto(CrmInlineText* text, const QString& keys) {
        click(text->entry());
        // An ASSERT in a helper ends only the helper, and the test body goes on after it. It also
        // needs a function returning void, which is why these helpers return nothing.
        ASSERT_TRUE(text->entry()->hasFocus());
        QTest::keyClicks(text->entry(), keys);
    }
    static void leave(CrmInlineText* text) {
        // The save hangs on the loss of focus, so a click outside the entry is what ends the
        // editing here; the check after it makes sure the focus really went.
        click(findShown<CrmDetailTopBar>());
        ASSERT_FALSE(text->entry()->hasFocus());
    }
    // The cast gives null when the row shows its value in another kind of widget, so a non-null
    // result also proves that the field is edited in place.
    static CrmInlineText* inlineTextOf(CrmFieldRow* row) { return qobject_cast<CrmInlineText*>(row->valueView()); }
    static QLabel* labelOf(CrmFieldRow* row) { return qobject_cast<QLabel*>(row->valueView()); }

    // Shared between the page and the test. Saves appear in its calls in the order they were
    // started, so calls[0] is the first save of the test.
    FieldRecord record;
};

// An inline text whose saves the test answers, alone on a page.
class CrmInlineTextTest : public CrmScreenTest {
protected:
    // One save asked for by the widget: the text it handed over and the completer through which
    // the test answers, true for success and false for failure. The completer is shared because
    // both this list and the suspended coroutine need it until the answer is in.
    struct Saved {
        QString text;
        std::shared_ptr<common::Completer<bool>> answer;
    };
    // Builds a page with a second entry above the text under test, since the focus needs somewhere
    // to go when a test leaves the text. The page's layout and parentage own both widgets; the
    // returned pointer is for use only.
    CrmInlineText* show(QString stored, bool multiline = false) {
        openWindow(kNarrow);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        m_other = new QLineEdit(page);
        m_other->setObjectName(QStringLiteral("elsewhere"));
        column->addWidget(m_other);
        auto* text = new CrmInlineText({.text = std::move(stored),
                                        .onSave = [this](QString text) -> QCoro::Task<bool> {
                                            // A QCoro task runs at once up to its first
                                            // suspension, so the save is in the list as soon as
                                            // the widget has called this. After the co_await the
                                            // coroutine touches only its own local answer, not the
                                            // captured this.
                                            auto answer = std::make_shared<common::Completer<bool>>();
                                            saves.append({text, answer});
                                            co_return co_await answer->future();
                                        },
                                        .multiline = multiline},
                                       page);
        column->addWidget(text);
        column->addStretch();
        common::detach(shared::AppRouter::pushSlideRightAny(page), QStringLiteral("the inline text"));
        waitUntil([&] { return text->isVisible(); });
        settle();
        return text;
    }
    void TearDown() override {
        // Each open save is answered with false so that its coroutine can finish. The isCompleted
        // check keeps an answer the test already gave from being given twice.
        for (const Saved& save : saves)
            if (!save.answer->isCompleted()) save.answer->complete(false);
        CrmScreenTest::TearDown();
    }
    void leaveTo(QWidget* target) {
        // A null target stands for the spare entry. The flush afterwards lets work queued by the
        // focus change run, so callers can assert on saves directly.
        click(target ? target : m_other);
        testing_support::flushEvents();
    }
    QList<Saved> saves;
    // Owned by the page, and set anew by each show(); null until then.
    QLineEdit* m_other = nullptr;
};

TEST_F(CrmInlineTextTest, SavesTheTrimmedTextWhenTheFocusLeavesOrOnEnterButNotForAddedBlanks) {
    CrmInlineText* text = show(QStringLiteral("Acme"));
    EXPECT_EQ(text->lineEdit()->placeholderText(), QStringLiteral("…"));
    // Blanks added at either end: nothing to save.
    click(text->entry());
    QTest::keyClick(text->entry(), Qt::Key_Home);
    QTest::keyClicks(text->entry(), QStringLiteral("  "));
    QTest::keyClick(text->entry(), Qt::Key_End);
    QTest::keyClicks(text->entry(), QStringLiteral(" "));
    // The entry now reads "  Acme ", which trims to the stored "Acme". So no save starts, and the
    // typed blanks simply stay on screen.
    leaveTo(nullptr);
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_EQ(text->shownText(), QStringLiteral("  Acme "));
    // A change saved when the focus goes elsewhere.
    click(text->entry());
    // With the whole text selected, the first key replaces it. The typed " Acme Ltd " reaches
    // onSave without its outer blanks.
    text->lineEdit()->selectAll();
    QTest::keyClicks(text->entry(), QStringLiteral(" Acme Ltd "));
    leaveTo(nullptr);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].text, QStringLiteral("Acme Ltd"));
    saves[0].answer->complete(true);
    // The test plays the widget's owner here: after a successful save it passes in the new stored
    // text, which also replaces the typed version with its blanks.
    text->setText(QStringLiteral("Acme Ltd"));
    testing_support::flushEvents();
    EXPECT_EQ(text->shownText(), QStringLiteral("Acme Ltd"));
    // Enter ends the editing of a one-line field and saves.
    click(text->entry());
    // The click lands beyond the short text, so the caret sits at the end and the keys are
    // appended.
    QTest::keyClicks(text->entry(), QStringLiteral(" Group"));
    QTest::keyClick(text->entry(), Qt::Key_Return);
    testing_support::flushEvents();
    // Return gives up the focus itself, so it saves by the same rule as leaving the field. The
    // count of 2 shows that Return and the focus loss together start one save, not two.
    EXPECT_FALSE(text->entry()->hasFocus());
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[1].text, QStringLiteral("Acme Ltd Group"));
}

TEST_F(CrmInlineTextTest, AFailedSavePutsTheStoredTextBackUnlessTheFieldIsEditedAgain) {
    CrmInlineText* text = show(QStringLiteral("Acme"));
    click(text->entry());
    QTest::keyClicks(text->entry(), QStringLiteral("X"));
    leaveTo(nullptr);
    ASSERT_EQ(saves.size(), 1);
    // Answered while the entry has no focus, so the rollback goes ahead: "AcmeX" becomes the
    // stored "Acme" again.
    saves[0].answer->complete(false);
    testing_support::flushEvents();
    EXPECT_EQ(text->shownText(), QStringLiteral("Acme"));
    // Refocused before the failure arrives: the typed text stays.
    click(text->entry());
    QTest::keyClicks(text->entry(), QStringLiteral("Y"));
    leaveTo(nullptr);
    ASSERT_EQ(saves.size(), 2);
    // The order matters: the entry must have the focus again before the failure arrives. A
    // rollback now would wipe text the user is back in, so "AcmeY" stays although it was not
    // saved.
    click(text->entry());
    saves[1].answer->complete(false);
    testing_support::flushEvents();
    EXPECT_EQ(text->shownText(), QStringLiteral("AcmeY"));
}

// Whether a field was edited is judged against the text the user started from, not against the
// newest stored value. Without that, merely focusing and leaving a field during an outside change
// would save the old "Acme" over the newer name.
TEST_F(CrmInlineTextTest, AnUneditedFieldTakesTheNewValueAndAnEditedOneSavesWhatWasTyped) {
    CrmInlineText* text = show(QStringLiteral("Acme"));
    click(text->entry());
    // A newer value arrives while the field has the focus: the field keeps its text.
    text->setText(QStringLiteral("Acme (renamed elsewhere)"));
    EXPECT_EQ(text->shownText(), QStringLiteral("Acme"));
    leaveTo(nullptr);
    EXPECT_TRUE(saves.isEmpty()) << "nothing was typed, so the newer value is not overwritten";
    // The value held back during the focus is shown once the field is left.
    EXPECT_EQ(text->shownText(), QStringLiteral("Acme (renamed elsewhere)"));
    // Typed while a newer value arrived: what was typed is saved.
    click(text->entry());
    QTest::keyClicks(text->entry(), QStringLiteral("!"));
    // This arrives after the "!" was typed, so it neither changes the entry nor stops the save.
    // What the user sees, "Acme (renamed elsewhere)!", is what gets saved.
    text->setText(QStringLiteral("Acme 3"));
    leaveTo(nullptr);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].text, QStringLiteral("Acme (renamed elsewhere)!"));
}

TEST_F(CrmInlineTextTest, EnterStartsANewLineInAMultiLineField) {
    CrmInlineText* text = show(QStringLiteral("First"), true);
    ASSERT_TRUE(text->isMultiline());
    EXPECT_EQ(text->keyboard(), CrmKeyboard::multiline);
    const int oneLine = text->textEdit()->height();
    click(text->entry());
    // A click can put the caret anywhere in the text; the line break has to come after "First",
    // not inside it.
    text->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(text->entry(), Qt::Key_Return);
    QTest::keyClicks(text->entry(), QStringLiteral("Second"));
    // Unlike in a one-line field, Return must not end the editing, so the focus stays and no save
    // has started.
    EXPECT_TRUE(text->entry()->hasFocus());
    EXPECT_GT(text->textEdit()->height(), oneLine) << "it grows with its lines";
    // Two lines plus six breaks make eight, well past the limit. The ninth line must then leave
    // the height as it is, while the earlier step from one line to two had to raise it.
    for (int i = 0; i < 6; ++i) QTest::keyClick(text->entry(), Qt::Key_Return);
    const int tallest = text->textEdit()->height();
    QTest::keyClick(text->entry(), Qt::Key_Return);
    EXPECT_EQ(text->textEdit()->height(), tallest) << "at most four lines";
    EXPECT_TRUE(saves.isEmpty());
    leaveTo(nullptr);
    ASSERT_EQ(saves.size(), 1);
    // The seven empty lines added for the height check are trimmed off the end, but the break
    // between the two words is kept.
    EXPECT_EQ(saves[0].text, QStringLiteral("First\nSecond"));
}

// The keyboard follows from the definition's type alone, as no values are given. "rating" has no
// keyboard of its own and is treated like "text".
TEST_F(CrmFieldScreenTest, KeyboardsFollowTheFieldsKind) {
    FieldPage* page = show({definition(1, QStringLiteral("number"), QStringLiteral("Seats")),
                            definition(2, QStringLiteral("email"), QStringLiteral("Billing e-mail")),
                            definition(3, QStringLiteral("phone"), QStringLiteral("Desk phone")),
                            definition(4, QStringLiteral("url"), QStringLiteral("Site")),
                            definition(5, QStringLiteral("long_text"), QStringLiteral("Brief")),
                            definition(6, QStringLiteral("text"), QStringLiteral("Code name")),
                            definition(7, QStringLiteral("rating"), QStringLiteral("Score"))},
                           {});
    struct Case {
        qint64 id;
        CrmKeyboard keyboard;
        // Whether the input method may suggest words: expected for free text, not for numbers,
        // addresses and phone numbers.
        bool predictive;
    };
    for (const Case& c :
         {Case{1, CrmKeyboard::number, false}, Case{2, CrmKeyboard::email, false}, Case{3, CrmKeyboard::phone, false},
          Case{4, CrmKeyboard::url, false}, Case{5, CrmKeyboard::multiline, true}, Case{6, CrmKeyboard::text, true},
          Case{7, CrmKeyboard::text, true}}) {
        SCOPED_TRACE(c.id);
        CrmInlineText* text = inlineTextOf(page->editor->rowOf(crmCustomFieldKey(c.id)));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->keyboard(), c.keyboard);
        // Qt's hint is a negative one, "no predictive text", hence the negation before the
        // comparison.
        EXPECT_EQ(!(text->entry()->inputMethodHints() & Qt::ImhNoPredictiveText), c.predictive);
    }
}

// Checks both sides of the limit. With 15 fields all rows show and there is no footer; with 16 the
// last row is hidden and the footer offers "Show more (1)", where the number is the count of
// hidden rows. The count in the header stays at the full number either way.
TEST_F(CrmFieldScreenTest, ASectionShowsFifteenRowsAndAFooterFromSixteen) {
    for (const int count : {15, 16}) {
        SCOPED_TRACE(count);
        QList<CrmCustomFieldEntity> fields;
        for (int i = 1; i <= count; ++i)
            fields << definition(i, QStringLiteral("text"), QStringLiteral("Field %1").arg(i));
        FieldPage* page = show(fields, {});
        CrmFieldSection* section = page->section;
        EXPECT_EQ(section->title(), QStringLiteral("Other"));
        EXPECT_EQ(section->countText(), QString::number(count));
        EXPECT_EQ(section->shownRowCount(), 15);
        // Counted on the widgets themselves, so shownRowCount() cannot simply agree with itself. A
        // row that exists but is hidden does not count.
        const int visible = int(std::count_if(section->rows().begin(), section->rows().end(),
                                              [](QWidget* row) { return row->isVisible(); }));
        EXPECT_EQ(visible, 15);
        if (count == 15) {
            EXPECT_FALSE(section->footer()->isVisible());
            EXPECT_EQ(section->footerText(), QString());
        } else {
            ASSERT_TRUE(section->footer()->isVisible());
            EXPECT_EQ(section->footerText(), QStringLiteral("Show more (1)"));
            // Sixteen rows can push the footer out of the scrolled view, and a real click needs
            // the target to be on screen.
            page->ensureWidgetVisible(section->footer());
            click(section->footer());
            EXPECT_TRUE(section->rows().last()->isVisible());
            EXPECT_EQ(section->footerText(), QStringLiteral("Show less"));
            click(section->footer());
            EXPECT_FALSE(section->rows().last()->isVisible());
        }
        // A collapsed section shows its header alone, the count and the chevron down.
        page->ensureWidgetVisible(section->header());
        click(section->header());
        settle();
        EXPECT_FALSE(section->isExpanded());
        EXPECT_EQ(section->chevronTurn(), 0);
        EXPECT_TRUE(std::none_of(section->rows().begin(), section->rows().end(),
                                 [](QWidget* row) { return row->isVisible(); }));
        EXPECT_FALSE(section->footer()->isVisible());
        EXPECT_EQ(section->countText(), QString::number(count));
        click(section->header());
        settle();
        // The chevron's turn is a share of a full circle: 0 points down on a collapsed section,
        // 0.5 is half a turn, so it points up when expanded.
        EXPECT_EQ(section->chevronTurn(), 0.5);
        // The window of this round is closed before the next one opens, so lookups for shown
        // widgets cannot find a leftover.
        m_shown.close();
    }
}

// Follows one save through its stages: the request, the busy row, the answer and the refreshed
// rows. It then repeats the edit with a refusal and does the same with a switch. The steps build
// on each other, since the first answer sets the stored values "1500.00" and false to which the
// later failures fall back.
TEST_F(CrmFieldScreenTest, ACustomTextFieldSavesItsValueShowsItMeanwhileAndFollowsTheSavedRecordInPlace) {
    FieldPage* page = show({definition(8, QStringLiteral("money"), QStringLiteral("Budget")),
                            definition(9, QStringLiteral("boolean"), QStringLiteral("Signed"))},
                           {display(8, QStringLiteral("money"), QStringLiteral("1 200 RON"), {rawValue("1200")}),
                            display(9, QStringLiteral("boolean"), QStringLiteral("Yes"), {rawValue("TRUE")})});
    CrmFieldRow* budget = page->editor->rowOf(crmCustomFieldKey(8));
    CrmInlineText* text = inlineTextOf(budget);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->shownText(), QStringLiteral("1200")) << "the raw value, not the shown text";
    auto* toggle = page->findChild<shared::AnimatedSwitch*>(QStringLiteral("crmFieldSwitch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->value()) << "\"TRUE\" is on";
    // The widgets' addresses are kept so that a later comparison tells whether rows were updated
    // in place. Rebuilt rows would lose the focus and the caret and leave the pointers held here
    // dangling.
    const QList<CrmFieldRow*> rowsBefore = page->findChildren<CrmFieldRow*>();

    QTest::mouseDClick(text->entry(), Qt::LeftButton);
    text->lineEdit()->selectAll();
    QTest::keyClicks(text->entry(), QStringLiteral("1500"));
    leave(text);
    ASSERT_EQ(record.calls.size(), 1);
    EXPECT_EQ(record.calls[0]->asked.values, (QList<crm_domain::CrmCustomFieldValueItem>{{{"value", "1500"}}}));
    EXPECT_TRUE(budget->isSaving());
    EXPECT_TRUE(budget->spinner()->isVisible());
    CrmOpportunityDetailEntity saved;
    // The answer carries the whole record, and it differs from the request on purpose: the amount
    // comes back as "1500.00" and the switch, which nobody touched, comes back off. Both must
    // show, so the rows have to read the answer rather than keep what was typed.
    saved.customFields = {display(8, QStringLiteral("money"), QStringLiteral("1 500 RON"), {rawValue("1500.00")}),
                          display(9, QStringLiteral("boolean"), QStringLiteral("No"), {rawValue("false")})};
    record.calls[0]->succeed(saved);
    waitUntil([&] { return !budget->isSaving(); });
    EXPECT_FALSE(budget->spinner()->isVisible());
    EXPECT_EQ(text->shownText(), QStringLiteral("1500.00")) << "the field shows the value as stored";
    EXPECT_FALSE(toggle->value()) << "every row follows the saved record";
    EXPECT_EQ(page->findChildren<CrmFieldRow*>(), rowsBefore) << "no row was made again";

    // Emptied: an empty list of values; refused: the message and the stored value again.
    click(text->entry());
    text->lineEdit()->selectAll();
    QTest::keyClick(text->entry(), Qt::Key_Backspace);
    leave(text);
    ASSERT_EQ(record.calls.size(), 2);
    // An emptied field is sent as no values at all, not as one item holding an empty string.
    EXPECT_TRUE(record.calls[1]->asked.values.isEmpty());
    record.calls[1]->fail(
        common::makeFailure<common::ServerFailure>(Json::parse(R"({"custom_fields": ["Budget is required"]})"), 400));
    waitUntil([&] { return !snackText().isEmpty(); });
    // The message is put together from the failure's JSON: the key of the refused entry, a colon
    // and its text.
    EXPECT_EQ(snackText(), QStringLiteral("custom_fields: Budget is required"));
    EXPECT_EQ(text->shownText(), QStringLiteral("1500.00"));

    // The switch saves its flag and shows it while the save runs.
    click(toggle);
    ASSERT_EQ(record.calls.size(), 3);
    // The flag travels as the lower-case text "true", though a stored "TRUE" was read as on as
    // well.
    EXPECT_EQ(record.calls[2]->asked.values, (QList<crm_domain::CrmCustomFieldValueItem>{{{"value", "true"}}}));
    // The stored flag is false since the first answer, so a switch that is on here shows the
    // pending value.
    EXPECT_TRUE(toggle->value());
    record.calls[2]->fail(-1);
    waitUntil([&] { return !record.isSaving(crmCustomFieldKey(9)); });
    EXPECT_FALSE(toggle->value()) << "a failed save falls back to the stored flag";
}

TEST_F(CrmFieldScreenTest, AnAnswerAfterThePageClosedShowsNothing) {
    FieldPage* page = show({definition(8, QStringLiteral("text"), QStringLiteral("Code name"))}, {});
    CrmInlineText* text = inlineTextOf(page->editor->rowOf(crmCustomFieldKey(8)));
    typeInto(text, QStringLiteral("Falcon"));
    leave(text);
    ASSERT_EQ(record.calls.size(), 1);
    // Cleared before the window closes, so the late answer does not call into anything that
    // belonged to the page.
    record.onRecord = nullptr;
    m_shown.close();
    record.calls[0]->fail(common::makeFailure<common::ServerFailure>(Json::parse(R"({"detail": "Too late"})"), 400));
    testing_support::flushEvents();
    EXPECT_EQ(snackText(), QString());
    // Nothing is shown, but the record is still tidied: the saving mark and the pending value both
    // go. A leftover would keep the field busy, or showing unsaved text, when the record is opened
    // again.
    EXPECT_FALSE(record.isSaving(crmCustomFieldKey(8)));
    EXPECT_TRUE(record.pendingValues().isEmpty());
}

TEST_F(CrmFieldScreenTest, ALongValueIsCutWithAnEllipsisAndKeptWhole) {
    const QString summary =
        QStringLiteral("Renewal of the three-year support contract with the northern branch offices");
    FieldPage* page = show({definition(2, QStringLiteral("formula"), QStringLiteral("Summary"))},
                           {display(2, QStringLiteral("formula"), summary, {})});
    auto* value = qobject_cast<CrmValueLabel*>(page->editor->rowOf(crmCustomFieldKey(2))->valueView());
    // The label holds two texts: text() is the cut one that is painted, fullText() the whole
    // value. Code that needs the value must not read text().
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->fullText(), summary);
    EXPECT_TRUE(value->text().endsWith(QStringLiteral("…")));
    // Measured in the label's own font, so the ellipsis itself has to fit into the width too.
    EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), value->width());
    EXPECT_EQ(value->toolTip(), summary);
}

TEST_F(CrmFieldScreenTest, OptionFieldsSaveTheChosenCodesAndSkipTheSameChoice) {
    const QList<CrmCustomFieldOptionEntity> sizes{{QStringLiteral("s"), QStringLiteral("small"), QStringLiteral("S")},
                                                  {QStringLiteral("m"), QStringLiteral("medium"), QStringLiteral("M")},
                                                  {QStringLiteral("l"), QStringLiteral("large"), QStringLiteral("L")}};
    FieldPage* page = show({definition(4, QStringLiteral("multiselect"), QStringLiteral("Sizes"), sizes),
                            definition(5, QStringLiteral("user"), QStringLiteral("Reviewer"))},
                           {display(4, QStringLiteral("multiselect"), QStringLiteral("M"), {Json{{"label", "M"}}})});
    CrmFieldRow* row = page->editor->rowOf(crmCustomFieldKey(4));
    EXPECT_TRUE(row->showsChevron());
    EXPECT_EQ(labelOf(row)->text(), QStringLiteral("M"));
    click(row);
    CrmMultiSelectSheet* sheet = nullptr;
    // The lambda stores the sheet while testing for it, so the pointer is set as soon as the wait
    // ends.
    waitUntil([&] { return (sheet = findShown<CrmMultiSelectSheet>()) != nullptr; });
    settle();
    EXPECT_EQ(sheet->picked(), (QList<QString>{"m"})) << "stored without a code, found by its label";
    click(sheet->doneButton());
    settle();
    // The closing sheet has to be gone before the row is clicked again, or the next search could
    // find the old one.
    waitUntil([&] { return findShown<CrmMultiSelectSheet>() == nullptr; });
    EXPECT_TRUE(record.calls.isEmpty()) << "the same choice saves nothing";

    click(row);
    waitUntil([&] { return (sheet = findShown<CrmMultiSelectSheet>()) != nullptr; });
    settle();
    QListWidget* list = sheet->list();
    // visualItemRect() is given in the viewport's coordinates, so the click has to go to the
    // viewport and not to the list.
    click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(QStringLiteral("L")))).center());
    click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(QStringLiteral("S")))).center());
    click(sheet->doneButton());
    waitUntil([&] { return record.calls.size() == 1; });
    settle();
    waitUntil([&] { return findShown<CrmMultiSelectSheet>() == nullptr; });
    // The request keeps the order of picking: "m" was there already, then L and S were tapped. The
    // row sorts the same choice by the definition, so it reads "S, M, L". The two orders are
    // independent of each other.
    EXPECT_EQ(record.calls[0]->asked.values,
              (QList<crm_domain::CrmCustomFieldValueItem>{{{"code", "m"}}, {{"code", "l"}}, {{"code", "s"}}}));
    EXPECT_EQ(labelOf(row)->text(), QStringLiteral("S, M, L")) << "the labels in the definition's order";
    EXPECT_TRUE(row->isSaving());
    // The chevron makes way for the spinner while the row saves, matching the fact that the row
    // cannot be opened then.
    EXPECT_FALSE(row->showsChevron());
    click(row);
    testing_support::flushEvents();
    EXPECT_EQ(findShown<CrmMultiSelectSheet>(), nullptr) << "a saving row takes no taps";
    record.calls[0]->fail(-1);
    waitUntil([&] { return !row->isSaving(); });
    // The failed choice is dropped and the label is worked out from the stored value again.
    EXPECT_EQ(labelOf(row)->text(), QStringLiteral("M"));
    EXPECT_EQ(snackText(), QStringLiteral("Couldn't save it"));

    // A person field is not editable here yet.
    m_shown.close();
    // Emptied so that the last check speaks only of the new page.
    record.calls.clear();
    page = show({definition(5, QStringLiteral("user"), QStringLiteral("Reviewer"))}, {});
    click(page->editor->rowOf(crmCustomFieldKey(5)));
    EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));
    EXPECT_TRUE(record.calls.isEmpty());
}

TEST_F(CrmFieldScreenTest, ClearingADateSavesNoValueAndShowsThePlaceholderMeanwhile) {
    FieldPage* page = show({definition(6, QStringLiteral("date"), QStringLiteral("Kick-off"))},
                           {display(6, QStringLiteral("date"), QStringLiteral("1 May"), {rawValue("2024-05-01")})});
    CrmFieldRow* row = page->editor->rowOf(crmCustomFieldKey(6));
    // Formatted from the raw "2024-05-01"; the display text "1 May" is not used.
    EXPECT_EQ(labelOf(row)->text(), QStringLiteral("01.05.2024"));
    click(row);
    shared::DateSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<shared::DateSheet>()) != nullptr; });
    settle();
    EXPECT_EQ(sheet->from(), QDate(2024, 5, 1));
    click(sheet->clearButton());
    waitUntil([&] { return record.calls.size() == 1; });
    // Clearing asks for an empty list of values, as emptying a text field does. The row shows the
    // placeholder at once and not the old date, because a pending "no value" counts as a value.
    EXPECT_TRUE(record.calls[0]->asked.values.isEmpty());
    EXPECT_EQ(labelOf(row)->text(), QStringLiteral("…"));
    // A day picked: its ISO day.
    record.calls[0]->succeed({});
    const QPointer<shared::DateSheet> closed = sheet;
    // Qt does not handle deferred deletions while events are merely processed by hand, so they are
    // sent explicitly. The QPointer turns null once the old sheet is deleted; until then the next
    // search could return it instead of the new one.
    waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !row->isSaving() && closed.isNull();
    });
    click(row);
    waitUntil([&] { return (sheet = findShown<shared::DateSheet>()) != nullptr; });
    settle();
    // No date is stored any more, so the month shown is not fixed by the test. The day is
    // therefore built from whatever month the sheet opens on, and the 9th exists in every month.
    sheet->tap(QDate(sheet->shownMonth().year(), sheet->shownMonth().month(), 9));
    waitUntil([&] { return record.calls.size() == 2; });
    const QString day = CrmFieldEditor::isoDay(QDate(sheet->shownMonth().year(), sheet->shownMonth().month(), 9));
    EXPECT_EQ(record.calls[1]->asked.values, (QList<crm_domain::CrmCustomFieldValueItem>{{{"value", day}}}));
}

TEST_F(CrmFieldScreenTest, ADateTimeIsPickedInLocalTimeAndSavedAsTheUtcMoment) {
    // Must come before the page is built, because the row works out its local text then. With the
    // zone fixed for the whole test, the expected 10:30 does not depend on the machine: 07:30 UTC
    // plus three hours of summer time.
    const testing_support::TimeZoneScope bucharest("Europe/Bucharest");
    FieldPage* page =
        show({definition(7, QStringLiteral("datetime"), QStringLiteral("Demo call"))},
             {display(7, QStringLiteral("datetime"), QStringLiteral("1 May"), {rawValue("2024-05-01T07:30:00.000Z")})});
    CrmFieldRow* row = page->editor->rowOf(crmCustomFieldKey(7));
    EXPECT_EQ(labelOf(row)->text(), QStringLiteral("01.05.2024 · 10:30")) << "shown in local time";
    click(row);
    shared::DateSheet* days = nullptr;
    waitUntil([&] { return (days = findShown<shared::DateSheet>()) != nullptr; });
    settle();
    EXPECT_EQ(days->from(), QDate(2024, 5, 1));
    // Picking a day does not save yet; it leads on to the time sheet. One save with both parts
    // follows when that is confirmed.
    days->tap(QDate(2024, 5, 9));
    shared::TimeSheet* time = nullptr;
    waitUntil([&] { return (time = findShown<shared::TimeSheet>()) != nullptr; });
    settle();
    EXPECT_EQ(time->chosenTime(), QTime(10, 30)) << "the stored moment's local hour and minute";
    click(time->doneButton());
    waitUntil([&] { return record.calls.size() == 1; });
    // 10:30 in Bucharest on 9 May (summer time) is 07:30 UTC.
    EXPECT_EQ(record.calls[0]->asked.values,
              (QList<crm_domain::CrmCustomFieldValueItem>{{{"value", "2024-05-09T07:30:00.000Z"}}}));
    // The save has not been answered, so this is the pending UTC moment turned back into local
    // time.
    EXPECT_EQ(labelOf(row)->text(), QStringLiteral("09.05.2024 · 10:30"));
}

TEST_F(CrmFieldScreenTest, PickOptionSavesOnlyAChangedChoiceAndSaysWhenTheListIsMissing) {
    FieldPage* page = show({}, {});
    const CrmFieldKey status = QStringLiteral("CrmLeadField.status");
    const QList<CrmFilterOptionEntity> statuses{{3, QStringLiteral("New")}, {5, QStringLiteral("Qualified")}};
    QList<std::pair<qint64, std::optional<QString>>> saved;
    // Starts a pick whose list of options is still loading, checks the busy mark, then delivers
    // the list. The mark must be gone by the end whether a sheet opens or the list turns out
    // empty; it covers the loading, not the time the sheet is open. Option 3 is the current one in
    // each pick.
    auto pick = [&](QList<CrmFilterOptionEntity> entries) {
        auto answer = std::make_shared<common::Completer<QList<CrmFilterOptionEntity>>>();
        common::detach(page->editor->pickOption(
                           status, [answer]() { return answer->future(); },
                           [&](qint64 id, std::optional<QString> label) -> QCoro::Task<std::optional<QString>> {
                               saved.append({id, label});
                               co_return std::nullopt;
                           },
                           3, QStringLiteral("Status")),
                       QStringLiteral("the status pick"));
        EXPECT_TRUE(record.isSaving(status)) << "the row is busy while the list loads";
        answer->complete(std::move(entries));
        testing_support::flushEvents();
        EXPECT_FALSE(record.isSaving(status));
    };
    // An empty list is treated like a failed load: with nothing to choose from, a message naming
    // the list takes the place of the sheet.
    pick({});
    EXPECT_EQ(snackText(), QStringLiteral("Couldn't load the Status list"));
    EXPECT_EQ(findShown<CrmMultiSelectSheet>(), nullptr);

    auto tapRow = [&](const QString& label) {
        CrmMultiSelectSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = findShown<CrmMultiSelectSheet>()) != nullptr; });
        settle();
        EXPECT_EQ(sheet->picked(), (QList<QString>{"3"}));
        QListWidget* list = sheet->list();
        // One tap is enough in a single choice: the sheet is not confirmed with its button, unlike
        // the sheet for several options.
        click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(label))).center());
        settle();
    };
    pick(statuses);
    tapRow(QStringLiteral("New"));
    EXPECT_TRUE(saved.isEmpty()) << "the current option again saves nothing";
    pick(statuses);
    tapRow(QStringLiteral("Qualified"));
    waitUntil([&] { return saved.size() == 1; });
    // The callback gets the id as a number together with the label, although the sheet works with
    // the ids as text.
    EXPECT_EQ(saved[0], (std::pair<qint64, std::optional<QString>>{5, QStringLiteral("Qualified")}));
}

TEST_F(CrmFieldScreenTest, TheTagsEditorOffersTheOptionsAndHandsOverTheNewTagsInOrder) {
    FieldPage* page = show({}, {});
    QList<QList<CrmOpportunityTagRef>> changes;
    std::shared_ptr<common::Completer<QList<CrmFilterOptionEntity>>> options;
    auto* editor = new CrmTagsEditor(
        {{4, QStringLiteral("Hot"), QStringLiteral("#D92D20")}, {2, QStringLiteral("Renewal"), std::nullopt}}, false,
        [&]() {
            // A fresh completer for each request, so a non-null options tells that the editor
            // asked, and completing it answers the latest request only.
            options = std::make_shared<common::Completer<QList<CrmFilterOptionEntity>>>();
            return options->future();
        },
        [&](QList<CrmOpportunityTagRef> tags) -> QCoro::Task<> {
            changes << tags;
            co_return;
        });
    page->widget()->layout()->addWidget(editor);
    editor->show();
    settle();
    // The last box is the add button; the boxes before it are the chips, in the order of the tags.
    const QRectF add = editor->boxes().last();
    // No options: the failure is told and no picker opens.
    click(editor, add.center().toPoint());
    ASSERT_NE(options, nullptr);
    options->complete({});
    testing_support::flushEvents();
    EXPECT_EQ(snackText(), QStringLiteral("Couldn't load the tags"));
    EXPECT_EQ(findShown<CrmMultiSelectSheet>(), nullptr);

    // A tap on a chip opens the picker too; one tag dropped and two added.
    click(editor, editor->boxes().first().center().toPoint());
    options->complete({{1, QStringLiteral("A-list")},
                       {2, QStringLiteral("Renewal")},
                       {4, QStringLiteral("Hot")},
                       {7, QStringLiteral("Partner")}});
    CrmMultiSelectSheet* sheet = nullptr;
    waitUntil([&] { return (sheet = findShown<CrmMultiSelectSheet>()) != nullptr; });
    settle();
    // The sheet starts from the present tags in their own order, Hot before Renewal, with their
    // ids as text.
    EXPECT_EQ(sheet->picked(), (QList<QString>{"4", "2"}));
    QListWidget* list = sheet->list();
    // Tapping "Hot" unpicks it, as it was picked already. "Partner" is tapped before "A-list", yet
    // the result lists them the other way round: the kept Renewal first, then new tags in option
    // order.
    for (const char* label : {"Partner", "Hot", "A-list"})
        click(list->viewport(), list->visualItemRect(list->item(sheet->rowOf(QString::fromUtf8(label)))).center());
    click(sheet->doneButton());
    waitUntil([&] { return changes.size() == 1; });
    QStringList names;
    for (const auto& tag : changes[0]) names << tag.name;
    EXPECT_EQ(names, (QStringList{"Renewal", "A-list", "Partner"}));

    // While a save runs nothing reacts and a spinner stands in for the button.
    editor->setBusy(true);
    EXPECT_TRUE(editor->spinner()->isVisible());
    // Reset first, so that a pointer still null after the click proves the editor did not ask for
    // the options.
    options.reset();
    click(editor, editor->boxes().first().center().toPoint());
    EXPECT_EQ(options, nullptr);

    // The same tags again keep the chips; a longer name widens its chip.
    editor->setBusy(false);
    const QList<QRectF> before = editor->boxes();
    // Setting equal tags must leave the geometry exactly as it was. The longer name afterwards
    // shows that the boxes are worked out again when a tag does change.
    editor->setTags(editor->tags());
    EXPECT_EQ(editor->boxes(), before);
    QList<CrmOpportunityTagRef> longer = editor->tags();
    longer[0].name += QStringLiteral(" and more");
    editor->setTags(longer);
    EXPECT_GT(editor->boxes().first().width(), before.first().width());
    EXPECT_EQ(editor->boxes().size(), before.size());
}

TEST_F(CrmFieldScreenTest, DetailControlsShowTheirPartsAndAnswerTaps) {
    openWindow(kNarrow);
    // Each control adds its own power of ten, so the total shows which ones answered and how
    // often. 1111 means exactly one call each; a second tap on the small button would give 1121.
    int taps = 0;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* last = new CrmLinkRow({.caption = QStringLiteral("Meeting"),
                                 .value = QStringLiteral("Nothing scheduled"),
                                 .muted = true,
                                 .onTap = [&] { ++taps; },
                                 .isLast = true});
    auto* linked = new CrmLinkRow({.caption = QStringLiteral("Company"),
                                   .value = QStringLiteral("Northwind"),
                                   .subtitle = QStringLiteral("Bucharest"),
                                   .isLast = false});
    auto* small = new CrmSmallButton(QStringLiteral("Schedule"), [&] { taps += 10; });
    auto* dashed = new CrmDashedButton(QStringLiteral("Add task"), shared::AppIcons::plusIcon, [&] { taps += 100; });
    auto* icon = new CrmIconButton(
        shared::AppIcons::attachDocument, [&] { taps += 1000; }, 21);
    // The casts are needed because the braced list must have one element type, and the controls
    // are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(new CrmDetailTopBar(QStringLiteral("Lead"))), static_cast<QWidget*>(last),
                       static_cast<QWidget*>(linked), static_cast<QWidget*>(small), static_cast<QWidget*>(dashed),
                       static_cast<QWidget*>(icon)})
        column->addWidget(w);
    column->addStretch();
    common::detach(shared::AppRouter::pushSlideRightAny(page), QStringLiteral("the controls"));
    waitUntil([&] { return page->isVisible(); });
    settle();
    EXPECT_FALSE(last->hasDivider());
    EXPECT_TRUE(linked->hasDivider());
    EXPECT_EQ(last->valueLabel()->palette().color(QPalette::WindowText), QColor::fromRgba(kCrmMutedValue));
    EXPECT_NE(linked->valueLabel()->palette().color(QPalette::WindowText), QColor::fromRgba(kCrmMutedValue));
    // Without a subtitle no label is made at all, so code using subtitleLabel() has to expect
    // null.
    EXPECT_EQ(last->subtitleLabel(), nullptr);
    EXPECT_EQ(linked->subtitleLabel()->text(), QStringLiteral("Bucharest"));
    click(last);
    click(small);
    click(dashed);
    click(icon);
    EXPECT_EQ(taps, 1111);
    // Both sides are scaled by the width unit, which keeps the button square on screens of other
    // proportions. The small button's height follows the height unit.
    EXPECT_EQ(icon->size(), QSize(qRound(shared::units::w(44)), qRound(shared::units::w(44))));
    EXPECT_EQ(small->height(), qRound(shared::units::h(32)));
    EXPECT_EQ(findShown<CrmDetailTopBar>()->title(), QStringLiteral("Lead"));
}

// Initials are the first characters of the first two words in upper case, with extra blanks
// ignored. Punctuation is not skipped, so "(Acme) Ltd" gives "(L", and a blank name gives an empty
// text. For the colour of "abc", 756227931 modulo 6 is 3, the fourth entry of the palette.
TEST(CrmPhotoAvatarTables, InitialsColourAndTextSize) {
    struct Initials {
        const char* name;
        const char* initials;
    };
    for (const Initials& i : {Initials{"ana maria popescu", "AM"}, Initials{"Radu", "R"}, Initials{"   ", ""},
                              Initials{"(Acme) Ltd", "(L"}, Initials{" élan  vital ", "ÉV"}})
        EXPECT_EQ(CrmPhotoAvatar::initialsOf(QString::fromUtf8(i.name)), QString::fromUtf8(i.initials)) << i.name;
    struct Size {
        qreal size;
        qreal text;
    };
    // The sizes sit on either side of the steps: below 30 the text is 10, from 30 to just under 50
    // it is 13, and from 50 on it is 20.
    for (const Size& s : {Size{29.9, 10}, Size{30, 13}, Size{49.9, 13}, Size{50, 20}, Size{96, 20}})
        EXPECT_EQ(CrmPhotoAvatar::textSizeOf(s.size), s.text) << s.size;
    // The colour is the text hash of the seed modulo six: "abc" hashes to 756227931.
    EXPECT_EQ(CrmPhotoAvatar::colorOf(QStringLiteral("abc")),
              QColor::fromRgba(CrmPhotoAvatar::kPalette[756227931 % 6]));
    EXPECT_EQ(CrmPhotoAvatar::colorOf(QStringLiteral("company:7")),
              CrmPhotoAvatar::colorOf(QStringLiteral("company:7")));
    // The set keeps distinct colours only, so reaching six also means that no two palette entries
    // are alike. The seeds "0" to "39" are fixed, so the outcome is the same on each run.
    QSet<QRgb> seen;
    for (int id = 0; id < 40; ++id) seen.insert(CrmPhotoAvatar::colorOf(QString::number(id)).rgba());
    EXPECT_EQ(seen.size(), 6) << "every colour of the palette is reached";
    CrmPhotoAvatar avatar(QStringLiteral("Lee Moran"), QStringLiteral("lead:3"),
                          QStringLiteral("http://127.0.0.1:1/p.png"), 56, true);
    EXPECT_EQ(avatar.args().initials, QStringLiteral("LM"));
    // The avatar's size of 56 falls in the top step, hence 20.
    EXPECT_EQ(avatar.args().fontSize, 20);
    EXPECT_TRUE(avatar.args().square);
    EXPECT_EQ(avatar.args().photoUrl, QStringLiteral("http://127.0.0.1:1/p.png"));
}

// Shows all sixteen kinds of field on one page in both layouts. The labels are long on purpose, so
// that cutting and alignment are put to the test.
TEST_F(CrmFieldScreenTest, TheFieldGalleryLooksTidyBelowAndFrom900) {
    QList<CrmCustomFieldEntity> fields;
    QList<CrmCustomFieldDisplay> values;
    const QStringList types{"text", "long_text", "number", "money",       "email",   "phone", "url",      "boolean",
                            "date", "datetime",  "select", "multiselect", "formula", "user",  "relation", "file"};
    for (int i = 0; i < types.size(); ++i) {
        const QString& type = types[i];
        fields << definition(i + 1, type, QStringLiteral("A %1 field with a long label").arg(type),
                             {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("Alpha")},
                              {QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("Beta")}});
        // Every third field stays without a value, starting with the first, so "text", "money" and
        // "url" are among those showing how an empty row looks next to filled ones.
        if (i % 3 == 0) continue;
        // A switch and a date need a raw value they can read; plain text will do for the other
        // kinds.
        const QString raw = type == QLatin1String("boolean")    ? QStringLiteral("true")
                            : type == QLatin1String("date")     ? QStringLiteral("2024-05-01")
                            : type == QLatin1String("datetime") ? QStringLiteral("2024-05-01T07:30:00Z")
                                                                : QStringLiteral("Value of %1").arg(type);
        values << display(i + 1, type, raw, {rawValue(raw)});
    }
    for (const Layout layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        show(fields, values, layout);
        // The layout's name is part of the picture's name, so the two rounds do not share one.
        look(QStringLiteral("field_gallery_") + QString::fromUtf8(layout.name));
        m_shown.close();
    }
}

}  // namespace
}  // namespace crm
