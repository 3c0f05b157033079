/*
 * Drives the language sheet, the language page and the language button with mouse and key events
 * and checks what they mark, show and report. The sheet tests follow one path: open a window, push
 * the sheet through AppRouter, let the animations end, act on a row, then wait until the navigator
 * depth is back at 0 before reading the reported codes. Rows, cards and languages are addressed by
 * index, in the order en, ro, ru.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "overlay_fixture.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/language/language_selection.h"
#include "testing/key_walk.h"
#include "testing/layout_checks.h"

using namespace shared;
using namespace overlay_test;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

// `reported` gathers the codes of several sheets in turn until a test clears it, so later
// expectations also list the earlier choices.
class OverlayLanguage : public FrameworkTest {
protected:
    // Opens the sheet over the window on `current`; a chosen code goes to `reported`.
    LanguageSheet* openSheet(const QString& current) {
        AppRouter::showSheetAny(new LanguageSheet(current, [this](const QString& code) { reported << code; }));
        settle();
        // The sheet is looked up in the window instead of being kept from the `new` above, so a
        // null result means that it never became visible.
        return findShown<LanguageSheet>(m_window.get());
    }
    QStringList reported;
};

// Three sheets per layout: picking the current language closes without a report, picking another
// one reports its code, and an unlisted current code leaves the rows unmarked but still usable.
TEST_F(OverlayLanguage, SheetMarksTheCurrentLanguageAndReportsOnlyAChange) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        Navigator* nav = openWindow(layout.width, layout.height);
        reported.clear();
        LanguageSheet* sheet = openSheet("ro");
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isMarked("ro"));
        EXPECT_FALSE(sheet->isMarked("en"));
        // The drag handle belongs to the narrow form: 420 shows it, 1200 does not.
        EXPECT_EQ(sheet->handle()->isVisible(), layout.width < 900);
        flushEvents();
        saveScreenshot(m_window.get(), QStringLiteral("overlay_language_sheet_%1").arg(layout.name));
        QTest::mouseClick(sheet->rows()[1], Qt::LeftButton, {}, QPoint(200, 10));  // Romanian, empty part of the card
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_TRUE(reported.isEmpty());
        settle();

        sheet = openSheet("ro");
        QTest::mouseClick(sheet->rows()[0], Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_EQ(reported, QStringList({"en"}));
        settle();

        // A code outside the list marks nothing; the keyboard picks a row too.
        sheet = openSheet("de");
        for (const char* code : {"en", "ro", "ru"}) EXPECT_FALSE(sheet->isMarked(code));
        sheet->rows()[2]->setFocus();
        QTest::keyClick(sheet->rows()[2], Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        // "en" comes from the second sheet and "ru" from this one, as the list was not cleared in
        // between.
        EXPECT_EQ(reported, QStringList({"en", "ru"}));
        settle();
        reported.clear();
    }
}

// The sheet opens with the keys on the current language (the first when the
// current one is not listed); the arrows move, stopping at the ends, the
// focused row draws the ring, and Space or Enter choose.
TEST_F(OverlayLanguage, TheArrowsMoveAmongTheLanguagesAndSpaceChooses) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        Navigator* nav = openWindow(layout.width, layout.height);
        m_window->activateWindow();
        // QApplication::focusWidget() depends on an active window, so the focus checks below would
        // be unreliable without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        reported.clear();
        LanguageSheet* sheet = openSheet("ro");
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->rows()[1]->hasFocus());
        // Grabbed while row 1 has the focus, to be compared once the key walk has moved the focus
        // away.
        const QImage focused = sheet->rows()[1]->grab().toImage();
        // Each pair is a key and the row expected after it. From row 1, Down gives 2 and a second
        // Down stays there; Up gives 1, then 0, and the last Up stays at 0. Focus outside the rows
        // would read as -1.
        testing_support::expectKeyWalk(
            {{Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}},
            [&] { return int(sheet->rows().indexOf(QApplication::focusWidget())); });
        EXPECT_NE(sheet->rows()[1]->grab().toImage(), focused) << "the ring left with the focus";
        // The walk ended on row 0, so two steps down reach row 2, "ru".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        flushEvents();
        saveScreenshot(m_window.get(), QStringLiteral("overlay_language_sheet_keys_%1").arg(layout.name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_EQ(reported, QStringList({"ru"}));
        settle();

        sheet = openSheet("de");
        EXPECT_TRUE(sheet->rows()[0]->hasFocus());
        // Key_Enter is the keypad key and has another code than Key_Return, so the rows have to
        // handle both.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_EQ(reported, QStringList({"ru", "en"}));
        settle();
    }
}

// Each language is listed in the interface language and in its own, so a
// person who chose a language they cannot read finds theirs again.
TEST_F(OverlayLanguage, EachLanguageShowsItsOwnNameToo) {
    // `interface` is both the locale and the current language. The names are in row order, and the
    // language of the interface itself stands alone, without brackets.
    struct Case {
        const char* interface;
        QStringList names;
    };
    const Case cases[] = {
        {"en", {"English", u"Romanian (Română)"_qs, u"Russian (Русский)"_qs}},
        {"ro", {u"Engleză (English)"_qs, u"Română"_qs, u"Rusă (Русский)"_qs}},
        {"ru", {u"Английский (English)"_qs, u"Румынский (Română)"_qs, u"Русский"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interface);
        // Set before the window and the sheet are built, so that their texts are created in this
        // language.
        Translations::instance().setLocale(c.interface, c.interface);
        openWindow(kNarrow.width, kNarrow.height);
        AppRouter::showSheetAny(new LanguageSheet(c.interface, [](const QString&) {}));
        settle();
        LanguageSheet* sheet = findShown<LanguageSheet>(m_window.get());
        ASSERT_NE(sheet, nullptr);
        QStringList shown;
        for (QWidget* row : sheet->rows()) shown << row->findChild<QLabel*>()->text();
        EXPECT_EQ(shown, c.names);
        layout_checks::expectTidy(sheet);
        if (QLatin1String(c.interface) == QLatin1String("ro")) {
            flushEvents();
            saveScreenshot(m_window.get(), QStringLiteral("overlay_language_sheet_ro"));
        }
        // The page is never shown here; its list has to carry the same names in the same order as
        // the sheet.
        ChangeLanguagePage page([](const QString&) {}, c.interface);
        for (int i = 0; i < page.languages().size(); ++i) EXPECT_EQ(page.languages()[i].name, c.names[i]);
        AppRouter::pop(sheet);
        settle();
    }
    // The instance is shared and the loop leaves it on "ru", so it is set back here.
    Translations::instance().setLocale("en", "en");
}

// Unlike the sheet, the page only moves its mark on a tap. The code goes out when onSaveLanguage()
// runs, which also closes the route: from "ro", tapping card 2 and saving hands on "ru".
TEST_F(OverlayLanguage, PageKeepsOnePendingChoiceUntilItIsSaved) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        Navigator* nav = openWindow(layout.width, layout.height);
        QStringList saved;
        auto* page = new ChangeLanguagePage([&](const QString& code) { saved << code; }, "ro");
        AppRouter::showSheetAny(page);
        settle();
        ASSERT_EQ(page->languages().size(), 3);
        EXPECT_TRUE(page->languages()[1].isSelected);
        flushEvents();
        saveScreenshot(m_window.get(), QStringLiteral("overlay_language_page_%1").arg(layout.name));
        QTest::mouseClick(page->cards()[2], Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return page->languages()[2].isSelected; }));
        EXPECT_FALSE(page->languages()[1].isSelected);
        EXPECT_FALSE(page->languages()[0].isSelected);
        page->onSaveLanguage();
        EXPECT_EQ(saved, QStringList({"ru"}));
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        settle();
    }
    QStringList saved;
    // An unlisted code marks nothing but is still the pending choice, so saving without a tap
    // returns "de" unchanged.
    ChangeLanguagePage unknown([&](const QString& code) { saved << code; }, "de");
    for (const auto& item : unknown.languages()) EXPECT_FALSE(item.isSelected);
    unknown.onSaveLanguage();
    EXPECT_EQ(saved, QStringList({"de"}));
}

TEST_F(OverlayLanguage, ButtonShowsTheCodeInCapitals) {
    openWindow(kNarrow.width, kNarrow.height);
    int taps = 0;
    auto* button = new SelectLanguageButtonWidget(
        "en", [&] { ++taps; }, m_window.get());
    button->move(20, 20);
    button->show();
    EXPECT_EQ(button->shownText(), "EN");
    QTest::mouseClick(button->tapTarget(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return taps == 1; }));
}
