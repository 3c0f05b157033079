#include <gtest/gtest.h>
#include <QLabel>
#include <QTest>

#include "overlay_fixture.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/language/language_selection.h"

using namespace shared;
using namespace overlay_test;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

using OverlayLanguage = FrameworkTest;

TEST_F(OverlayLanguage, SheetMarksTheCurrentLanguageAndReportsOnlyAChange) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        Navigator* nav = openWindow(layout.width, layout.height);
        QStringList reported;
        const auto open = [&](const QString& current) {
            AppRouter::showSheetAny(new LanguageSheet(current, [&](const QString& code) { reported << code; }));
            settle();
            return findShown<LanguageSheet>(m_window.get());
        };
        LanguageSheet* sheet = open("ro");
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isMarked("ro"));
        EXPECT_FALSE(sheet->isMarked("en"));
        EXPECT_EQ(sheet->handle()->isVisible(), layout.width < 900);
        flushEvents();
        saveScreenshot(m_window.get(), QStringLiteral("overlay_language_sheet_%1").arg(layout.name));
        QTest::mouseClick(sheet->rows()[1], Qt::LeftButton, {}, QPoint(200, 10));  // Romanian, empty part of the card
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_TRUE(reported.isEmpty());
        settle();

        sheet = open("ro");
        QTest::mouseClick(sheet->rows()[0], Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_EQ(reported, QStringList({"en"}));
        settle();

        // A code outside the list marks nothing; the keyboard picks a row too.
        sheet = open("de");
        for (const char* code : {"en", "ro", "ru"}) EXPECT_FALSE(sheet->isMarked(code));
        sheet->rows()[2]->setFocus();
        QTest::keyClick(sheet->rows()[2], Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] { return nav->depth() == 0; }));
        EXPECT_EQ(reported, QStringList({"en", "ru"}));
        settle();
        reported.clear();
    }
}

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
