/*
 * Drives the country chooser pop-up through real mouse and key events and checks what its list,
 * search field and height do in response. The static sorting and matching helpers are tested first
 * on hand-made rows, then the widget in a bare window, then the generic list pop-up under it, and
 * last the chooser as a sheet opened from the contact form. Results that may arrive after an event
 * are waited for with processEventsUntil before anything is read. The checks depend on that order:
 * type or tap, wait for the rows to change, then compare titles, selection, height and reported
 * picks.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "networking/routing/app_popup.h"
#include "networking/view/lists/sorted_list_widget.h"
#include "networking/view/popup/list_menu_popup_widget.h"
#include "networking/view/popup/select_country_popup_widget.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"
#include "sheet_test.h"
#include "testing/animations.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using networking_tests::click;
using networking_tests::nav;
using networking_tests::sheetButtonOf;
using networking_tests::shown;
using testing_support::processEventsUntil;

namespace {

// Leaving out the subtitle gives nullopt, not an empty string. The plain list test relies on that,
// since its starting row is chosen by having no subtitle.
ListMenuViewItem row(const QString& value, const QString& title, std::optional<QString> subtitle = std::nullopt) {
    ListMenuViewItem item;
    item.value = value;
    item.title = title;
    item.subtitle = std::move(subtitle);
    return item;
}

// Keeps the order of the entries, so comparing the result with a list of titles checks sorting as
// well as content.
QStringList titlesOf(const QList<AZItem>& sorted) {
    QStringList titles;
    for (const AZItem& entry : sorted) titles << entry.item.title;
    return titles;
}

// Scaled and rounded at each call, because the constant is in design units while QWidget::height()
// is in whole pixels.
int fixedHeight() { return qRound(shared::units::h(SelectCountryPopUpWidget::kHeight)); }

// A person clicks the row of the sorted list that shows `title`.
bool clickRow(SortedListWidget* list, const QString& title) {
    // Only the rows now in the model are searched, so a title the filter has hidden gives false.
    // With equal titles the first one is clicked.
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        if (list->model()->itemAt(r)->item.title != title) continue;
        const QModelIndex index = list->model()->index(r);
        // Scroll first: visualRect() is in viewport coordinates, and a row outside the viewport
        // could not receive the click.
        list->list()->scrollTo(index);
        const QRect rect = list->list()->visualRect(index);
        // The click lands 8 px above the row's bottom edge, not at its centre: a row at y 100 with
        // height 50 has bottom() 149 and is clicked at y 141. The event goes to the viewport,
        // which is where an item view takes its mouse input.
        QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, QPoint(rect.center().x(), rect.bottom() - 8));
        return true;
    }
    return false;
}

// The chooser over every country the phone row knows, in a window of its own.
class CountryChooser : public ::testing::Test {
protected:
    // The chooser is created inside the window before show(), so it appears together with it. A
    // failed ASSERT here makes gtest skip the test body, so tests can use chooser without a null
    // check.
    void SetUp() override {
        window.resize(420, 760);
        chooser = new SelectCountryPopUpWidget([this](const shared::CountryViewItem& c) { picked << c; },
                                               shared::phoneCountries(), &window);
        chooser->setGeometry(0, 0, 420, 760);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window; without this wait the hasFocus() check and the
        // typed keys could fail on a slow start.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(processEventsUntil([this] { return chooser->popup()->sortedList()->isVisible(); }));
    }
    QLineEdit* search() const { return chooser->searchField()->lineEdit(); }
    // Replaces the whole search text: the click gives the field focus and selectAll() makes the
    // first key overwrite what was there.
    void type(const QString& text) {
        QTest::mouseClick(search(), Qt::LeftButton);
        search()->selectAll();
        // keyClicks() with an empty string sends no key at all, so clearing needs a Backspace on
        // the selected text.
        if (text.isEmpty())
            QTest::keyClick(search(), Qt::Key_Backspace);
        else
            QTest::keyClicks(search(), text);
    }
    SortedListWidget* list() const { return chooser->popup()->sortedList(); }
    QString language() const { return shared::Translations::instance().locale().value(); }
    // Looks the name up in the language now in use, so the tests do not depend on English. An
    // unknown code gives an empty string, which type() would treat as clearing the search.
    QString nameOf(const QString& alpha2) const {
        for (const shared::CountryViewItem& c : shared::phoneCountries())
            if (c.alpha2 == alpha2) return c.name(language());
        return {};
    }

    QWidget window;
    SelectCountryPopUpWidget* chooser = nullptr;
    // One entry for each call of the chooser's callback, in order, so its size counts the picks
    // reported so far.
    QList<shared::CountryViewItem> picked;
};

}  // namespace

TEST(CountryChooserItems, SortedUnderTheirLettersWithOthersLast) {
    // The input is deliberately out of order and holds the awkward titles: one with an accented
    // first letter, one starting with a digit and one empty.
    const QList<ListMenuViewItem> items = {row("zm", "Zambia"),
                                           row("by", "Belgium"),
                                           row("xx", "1 Test"),
                                           row("at", "Austria"),
                                           row("is", QStringLiteral("Ísland")),
                                           row("al", "Albania"),
                                           row("ye", "")};
    const QList<AZItem> sorted = SelectCountryPopUpWidget::sortedOf(items, QStringLiteral("en"));
    // Ísland sorts as if it began with a plain I, between Belgium and Zambia. The empty title and
    // the one with a digit go behind all letters, the empty one first.
    EXPECT_EQ(titlesOf(sorted),
              QStringList({"Albania", "Austria", "Belgium", QStringLiteral("Ísland"), "Zambia", "", "1 Test"}));
    QStringList tags;
    QList<bool> starts;
    for (const AZItem& entry : sorted) {
        tags << entry.tag;
        starts << entry.isGroupStart;
    }
    EXPECT_EQ(tags, QStringList({"A", "A", "B", "I", "Z", "#", "#"}));
    // A group starts where the tag differs from the one before it: A, A, B, I, Z, #, # gives true,
    // false, true, true, true, true, false.
    EXPECT_EQ(starts, QList<bool>({true, false, true, true, true, true, false}));

    // Russian names under Cyrillic letters, in the language's order.
    const QList<AZItem> ru =
        SelectCountryPopUpWidget::sortedOf({row("ru", QStringLiteral("Россия")), row("am", QStringLiteral("Армения")),
                                            row("at", QStringLiteral("Австрия"))},
                                           QStringLiteral("ru"));
    // Two names share the first letter, so the second decides: в comes before р, which puts
    // Австрия ahead of Армения.
    EXPECT_EQ(titlesOf(ru),
              QStringList({QStringLiteral("Австрия"), QStringLiteral("Армения"), QStringLiteral("Россия")}));
    EXPECT_EQ(ru.at(0).tag, QStringLiteral("А"));
    EXPECT_EQ(ru.at(2).tag, QStringLiteral("Р"));
}

TEST(CountryChooserItems, ASearchMatchesPartsOfTheNameOrTheStartOfTheCallingCode) {
    struct Case {
        const char* title;
        const char* text;
        bool matches;
    };
    // The calling code is +373 in every case. "+37" and "373" match from its start, with or
    // without the plus, while "73" fails because it only occurs inside. A lone "+" matches
    // nothing, and "37a" is neither a code prefix nor part of the name. Case, outer spaces and
    // accents are ignored, the accents on both sides: "roma" finds România and "mâ" finds Romania.
    const Case cases[] = {
        {"Moldova", "mol", true}, {"Moldova", "OLD", true},  {"Moldova", "  mol ", true}, {"Moldova", "", true},
        {"Moldova", "+37", true}, {"Moldova", "373", true},  {"Moldova", "73", false},    {"Moldova", "x", false},
        {"Moldova", "+", false},  {"România", "roma", true}, {"Romania", "mâ", true},     {"Moldova", "37a", false},
    };
    for (const Case& c : cases) {
        // fromUtf8() is needed because the table holds plain char strings, some with letters
        // outside ASCII.
        const ListMenuViewItem item = row("md", QString::fromUtf8(c.title), QStringLiteral("+373"));
        EXPECT_EQ(SelectCountryPopUpWidget::matches(item, QString::fromUtf8(c.text)), c.matches)
            << c.title << " / " << c.text;
    }
}

TEST_F(CountryChooser, TypingFiltersInPlaceAndNoMatchKeepsTheFixedHeight) {
    const qsizetype all = shared::phoneCountries().size();
    // Makes the later waits meaningful: falling below 5 rows or returning to the full count must
    // then be a real change.
    ASSERT_GT(all, 150);
    EXPECT_EQ(list()->model()->rowCount(), all);
    EXPECT_EQ(chooser->popup()->height(), fixedHeight());  // more rows than fit: the list scrolls
    EXPECT_GT(list()->list()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(list()->indexBar()->tags().contains(QStringLiteral("M")));

    shared::EditTextRoundedWidget* field = chooser->searchField();
    // Five letters are enough to narrow the list without typing the full name. Other countries may
    // still match, so the checks ask for fewer than 5 rows that include this one.
    type(nameOf(QStringLiteral("md")).left(5));
    ASSERT_TRUE(processEventsUntil([this] { return list()->model()->rowCount() < 5; }));
    EXPECT_TRUE(titlesOf(list()->model()->items()).contains(nameOf(QStringLiteral("md"))));
    EXPECT_EQ(chooser->searchField(), field);  // the same field, still typed in
    // A field rebuilt during filtering would lose focus and swallow the next keys, so focus is
    // checked along with the pointer.
    EXPECT_TRUE(search()->hasFocus());
    // A short list: the pop-up is as tall as its rows.
    EXPECT_LT(chooser->popup()->height(), fixedHeight());
    // The short pop-up is exactly the search field, one layout spacing and the rows' content
    // height, with no spare space.
    EXPECT_EQ(chooser->popup()->height(),
              field->sizeHint().height() + chooser->popup()->layout()->spacing() + list()->contentHeight());

    // Letters only, so it cannot match a calling code, and no name contains it.
    type(QStringLiteral("qqqq"));
    ASSERT_TRUE(processEventsUntil([this] { return chooser->items().isEmpty(); }));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_FALSE(chooser->popup()->plainList()->isVisible());
    // With no rows the height goes back to the fixed value instead of shrinking to the search
    // field alone.
    EXPECT_EQ(chooser->popup()->height(), fixedHeight());
    EXPECT_TRUE(field->isVisible());

    type(QString());
    ASSERT_TRUE(processEventsUntil([this, all] { return list()->model()->rowCount() == all; }));
    EXPECT_EQ(chooser->popup()->height(), fixedHeight());
    // Typing and clearing alone must not report a pick.
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(CountryChooser, ATapPicksTheCountryAndTheChoiceOutlivesASearch) {
    const QString romania = nameOf(QStringLiteral("ro"));
    type(romania);
    ASSERT_TRUE(processEventsUntil([this] { return list()->model()->rowCount() == 1; }));
    // The row shows the code with a plus, while the picked country's dialCode below holds the bare
    // digits.
    EXPECT_EQ(list()->model()->itemAt(0)->item.subtitle, QStringLiteral("+40"));
    ASSERT_TRUE(clickRow(list(), romania));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).alpha2, "ro");
    EXPECT_EQ(picked.at(0).dialCode, "40");
    // The tap reports the country at once, and the row stays in the list, now marked as selected.
    EXPECT_TRUE(list()->model()->itemAt(0)->item.isSelected);

    // Another search shows others unselected; back to all, Romania is still the one.
    type(nameOf(QStringLiteral("md")));
    ASSERT_TRUE(processEventsUntil([this] { return list()->model()->rowCount() == 1; }));
    EXPECT_FALSE(list()->model()->itemAt(0)->item.isSelected);
    type(QString());
    ASSERT_TRUE(processEventsUntil([this] { return list()->model()->rowCount() > 150; }));
    // Collects the selected values over the whole list, so the comparison proves that Romania is
    // selected and also that nothing else is.
    QStringList selected;
    for (const AZItem& entry : list()->model()->items())
        if (entry.item.isSelected) selected << entry.item.value;
    EXPECT_EQ(selected, QStringList({"ro"}));

    // A second tap moves the choice: one country selected at a time.
    ASSERT_TRUE(clickRow(list(), nameOf(QStringLiteral("de"))));
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked.at(1).alpha2, "de");
    selected.clear();
    for (const AZItem& entry : list()->model()->items())
        if (entry.item.isSelected) selected << entry.item.value;
    EXPECT_EQ(selected, QStringList({"de"}));

    // Enter on the focused row picks it too.
    list()->list()->setFocus();
    // Return acts on the view's current index, so row 0 is made current after the list takes
    // focus.
    list()->list()->setCurrentIndex(list()->model()->index(0));
    QTest::keyClick(list()->list(), Qt::Key_Return);
    ASSERT_EQ(picked.size(), 3);
    // Compared with the row's own value rather than a fixed code, because which country comes
    // first depends on the language.
    EXPECT_EQ(picked.at(2).alpha2, list()->model()->itemAt(0)->item.value);
}

TEST_F(CountryChooser, TheIndexBarJumpsToALetterAndShowsItsHint) {
    AzIndexBar* bar = list()->indexBar();
    const QStringList tags = bar->tags();
    const qsizetype at = tags.indexOf(QStringLiteral("M"));
    // indexOf() gives -1 when the letter is missing, which would put the click above the bar.
    ASSERT_GE(at, 0);
    // The bar's height is shared equally by its tags, and the added half aims at the middle of a
    // slot. With 26 tags, a height of 520 and position 12, y is 12.5 * 520 / 26 = 250, the centre
    // of the slot from 240 to 260.
    const int y = int((at + 0.5) * bar->height() / tags.size());
    // Press without release: the hint is visible only while the button is held, so it is checked
    // before the release below.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, y));
    EXPECT_TRUE(bar->hint()->isVisible());
    EXPECT_EQ(bar->hint()->text(), "M");
    EXPECT_EQ(bar->hint()->size(), QSize(AzIndexBar::kHintSide, AzIndexBar::kHintSide));
    // A point just inside the viewport's top edge, so this is the row the jump brought to the top.
    const QModelIndex top = list()->list()->indexAt(QPoint(10, 4));
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(list()->model()->itemAt(top.row())->tag, "M");
    // The jump must land on the first row of the letter, not somewhere within its group.
    EXPECT_TRUE(list()->model()->itemAt(top.row())->isGroupStart);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, y));
    EXPECT_FALSE(bar->hint()->isVisible());
}

TEST(CountryChooserEmpty, AnEmptyCountryListShowsOnlyTheSearchFieldAtTheFixedHeight) {
    QWidget window;
    window.resize(420, 760);
    auto* chooser = new SelectCountryPopUpWidget([](const shared::CountryViewItem&) {}, {}, &window);
    window.show();
    // Waiting for the search field first gives the hidden-list checks below their meaning, since
    // before the window is shown nothing is visible.
    ASSERT_TRUE(processEventsUntil([chooser] { return chooser->searchField()->isVisible(); }));
    EXPECT_FALSE(chooser->popup()->sortedList()->isVisible());
    EXPECT_FALSE(chooser->popup()->plainList()->isVisible());
    EXPECT_EQ(chooser->popup()->height(), fixedHeight());
}

// The generic pop-up without sorted entries: a plain list at the given
// height, the first row without subtitle chosen at the start, rows of one
// value selected together.
TEST(ListMenuPopUp, APlainListStartsOnItsPlainRowAndSelectsByValue) {
    QWidget window;
    window.resize(420, 600);
    // The tap callback holds this list by reference, so it has to outlive every click in the test.
    QList<ListMenuViewItem> reported;
    auto* header = new QLineEdit;
    auto* popup = new ListMenuPopUpWidget(
        {.maxHeight = 400,
         .height = 320,
         .headerView = header,
         .items = {row("a", "Alpha", QStringLiteral("1")), row("none", "None"), row("b", "Beta", QStringLiteral("2")),
                   row("a", "Alpha again", QStringLiteral("3")), row("c", "Gamma")},
         .onTap = [&reported](const ListMenuViewItem& item) { reported << item; }},
        &window);
    window.show();
    ASSERT_TRUE(processEventsUntil([popup] { return popup->plainList()->isVisible(); }));
    EXPECT_FALSE(popup->sortedList()->isVisible());
    // 320 is below the maximum of 400, so the requested height is used as it is.
    EXPECT_EQ(popup->height(), 320);
    const QList<ListItemsWidget*> rows = popup->plainRows();
    ASSERT_EQ(rows.size(), 5);
    // The lambda copies the row pointers but reads the flags through them at each call, so the
    // same helper shows the state before and after a tap.
    const auto selected = [rows] {
        QList<bool> flags;
        for (ListItemsWidget* r : rows) flags << r->item().isSelected;
        return flags;
    };
    // "None" at index 1 and "Gamma" at index 4 both lack a subtitle; the first one wins.
    EXPECT_EQ(selected(), QList<bool>({false, true, false, false, false}));  // "None", not "Gamma"

    click(rows.at(3));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.at(0).title, "Alpha again");
    // Rows 0 and 3 both have the value "a", so both become selected and "None" loses its mark. The
    // callback still ran only once, with the row that was clicked.
    EXPECT_EQ(selected(), QList<bool>({true, false, false, true, false}));
    // The pop-up's own items carry the selection too, not just the row widgets.
    EXPECT_TRUE(popup->items().at(0).isSelected);
    // Tapping the selected row keeps it and still reports.
    click(rows.at(0));
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(selected(), QList<bool>({true, false, false, true, false}));
    // The same pointers in the same order show that selecting updates the existing row widgets
    // instead of creating new ones.
    EXPECT_EQ(popup->plainRows(), rows);  // redrawn in place

    // The given height never passes the maximum.
    auto* capped = new ListMenuPopUpWidget({.maxHeight = 150, .height = 320, .items = {row("x", "X")}}, &window);
    // The smaller of the two values wins: 320 is requested, 150 allowed, so the pop-up is 150
    // high.
    EXPECT_EQ(capped->height(), 150);
}

// The chooser as the contact form opens it: from the phone row's country
// button, titled "select_country" with a close button; its save applies the
// tapped country, or keeps the row's one when none was tapped; closing does
// not apply a tapped one.
class CountryChooserSheet : public networking_tests::SheetTest {};

TEST_F(CountryChooserSheet, ThePhoneRowsCountryButtonOpensItAndSaveAppliesTheTap) {
    AppPopup::openAddEditContactWidgetPopUp();
    auto* phone = shown<shared::PhoneNumberWidget>();
    ASSERT_TRUE(phone);
    // The country is optional and may be filled in after the row appears; it has to be there
    // before the dereference below.
    ASSERT_TRUE(processEventsUntil([phone] { return phone->item()->country.has_value(); }));
    // Kept as a copy, so later checks can compare against it after the row's country has changed.
    const QString start = phone->item()->country->alpha2;
    QLabel* prefix = phone->findChild<QLabel*>(QStringLiteral("phonePrefix"));
    ASSERT_TRUE(prefix);
    // QPointer turns null when its widget is destroyed, which is how openChooser knows that the
    // previous chooser is gone. It starts null, so the first call does not wait.
    QPointer<SelectCountryPopUpWidget> last;
    // Uses EXPECT rather than ASSERT because a gtest ASSERT returns without a value, which a
    // lambda that returns a pointer cannot do. Each caller therefore asserts the result itself.
    const auto openChooser = [phone, &last] {
        // The closed one first goes, so that the new one is the one found.
        EXPECT_TRUE(processEventsUntil([&last] { return last.isNull(); }));
        // A tap within the country button's burst window after the last one is one tap.
        networking_tests::waitPastBursts(phone->findChild<QWidget*>(QStringLiteral("phoneCountry")));
        click(phone->findChild<QWidget*>(QStringLiteral("phoneCountry")));
        last = shown<SelectCountryPopUpWidget>();
        return last.data();
    };

    // Save without a tap: closed, the row's country kept.
    SelectCountryPopUpWidget* chooser = openChooser();
    ASSERT_TRUE(chooser);
    // The contact form is one level and the chooser the second, so a return to depth 1 means that
    // only the chooser has closed.
    EXPECT_EQ(nav()->depth(), 2);
    // findChildren() lists children in order, so last() gives the title of the sheet added most
    // recently, the chooser's.
    auto* title = nav()->findChildren<QLabel*>(QStringLiteral("toolbarTitle")).last();
    EXPECT_EQ(title->text(), shared::tr(QStringLiteral("select_country")));
    click(sheetButtonOf(chooser));
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 1; }));
    EXPECT_EQ(phone->item()->country->alpha2, start);

    // A tap, then save: the row takes the country and its calling code.
    chooser = openChooser();
    ASSERT_TRUE(chooser);
    QLineEdit* search = chooser->searchField()->lineEdit();
    QTest::mouseClick(search, Qt::LeftButton);
    // Built through itemOf() so that the text equals the row's title in the current language, as
    // clickRow() compares titles exactly. The country "ro" must be in the list, since the find
    // result is dereferenced directly.
    const QString romania = SelectCountryPopUpWidget::itemOf(
                                *std::find_if(shared::phoneCountries().begin(), shared::phoneCountries().end(),
                                              [](const shared::CountryViewItem& c) { return c.alpha2 == "ro"; }),
                                shared::Translations::instance().locale().value())
                                .title;
    QTest::keyClicks(search, romania);
    ASSERT_TRUE(processEventsUntil([chooser] { return chooser->popup()->sortedList()->model()->rowCount() == 1; }));
    ASSERT_TRUE(clickRow(chooser->popup()->sortedList(), romania));
    ASSERT_TRUE(chooser->popup()->sortedList()->model()->itemAt(0)->item.isSelected);
    EXPECT_EQ(phone->item()->country->alpha2, start);  // not before the save
    click(sheetButtonOf(chooser));
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 1; }));
    EXPECT_EQ(phone->item()->country->alpha2, "ro");
    // The label may follow the country a little later, so its text is waited for. The expected
    // text ends with a space after the code.
    EXPECT_TRUE(processEventsUntil([prefix] { return prefix->text() == "+40 "; })) << prefix->text().toStdString();

    // A tap, then the header's close button: nothing applied.
    chooser = openChooser();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(
        clickRow(chooser->popup()->sortedList(), chooser->popup()->sortedList()->model()->itemAt(0)->item.title));
    // As with the title, last() takes the close button of the topmost sheet.
    QWidget* close = nav()->findChildren<QWidget*>(QStringLiteral("toolbarClose")).last();
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 1; }));
    EXPECT_EQ(phone->item()->country->alpha2, "ro");
    // And the next save without a tap does not bring the closed choice back.
    chooser = openChooser();
    ASSERT_TRUE(chooser);
    click(sheetButtonOf(chooser));
    ASSERT_TRUE(processEventsUntil([] { return nav()->depth() == 1; }));
    EXPECT_EQ(phone->item()->country->alpha2, "ro");
}

// The chooser's sheet below and from 900 px: whole, searched and with no
// match, each tidy.
TEST_F(CountryChooserSheet, TheChooserIsTidyInBothLayouts) {
    // One width on each side of 900 px, so the same steps run in both layouts.
    for (const auto& [layout, width] : {std::pair{"narrow", 420}, std::pair{"wide", 1000}}) {
        nav()->resize(width, 820);
        // Opened directly, without the contact form beneath it, and with a callback that does
        // nothing, as only the look is checked here.
        AppPopup::countriesPopUp([](const shared::CountryViewItem&) {}, {});
        auto* chooser = shown<SelectCountryPopUpWidget>();
        ASSERT_TRUE(chooser) << layout;
        auto* frame = networking_tests::frameOf(chooser);
        // Sheets move while they open; measuring or saving a picture before the animations end
        // would catch positions in between.
        ASSERT_TRUE(testing_support::settleAnimations());
        EXPECT_TRUE(nav()->findChildren<QWidget*>(QStringLiteral("toolbarClose")).last()->isVisible());
        layout_checks::expectTidy(frame);
        saveScreenshot(nav(), QStringLiteral("networking_country_chooser_%1").arg(layout));

        SortedListWidget* list = chooser->popup()->sortedList();
        // A tap marks a row but leaves the chooser open, so the search below continues in the same
        // sheet.
        ASSERT_TRUE(clickRow(list, list->model()->itemAt(2)->item.title));
        QLineEdit* search = chooser->searchField()->lineEdit();
        QTest::mouseClick(search, Qt::LeftButton);
        // A common pair of letters, chosen to leave a list that is shorter but not empty.
        QTest::keyClicks(search, QStringLiteral("ia"));
        ASSERT_TRUE(processEventsUntil([list] { return list->model()->rowCount() < 60; }));
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(frame);
        saveScreenshot(nav(), QStringLiteral("networking_country_chooser_search_%1").arg(layout));

        // Added to the text already there, making "iaqqq", which matches no country. Nothing is
        // selected or cleared in between.
        QTest::keyClicks(search, QStringLiteral("qqq"));
        ASSERT_TRUE(processEventsUntil([chooser] { return chooser->items().isEmpty(); }));
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(frame);
        saveScreenshot(nav(), QStringLiteral("networking_country_chooser_none_%1").arg(layout));
        // Empties the stack so that the next width starts with a fresh chooser, not one on top of
        // this one.
        networking_tests::popAll();
    }
    nav()->resize(420, 820);
}
