// The desktop home page: the greeting by the clock and the user, the two
// columns from 980 pixels, the next-up card's seven rows and its footer, and
// the suggestion chips, with real clicks.
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "presentation/shell/desktop_home_page.h"
#include "tasks_fixture.h"

namespace presentation_tests {
namespace {

using presentation::DesktopHomePage;
using presentation::home_rules::greeting;

class DesktopHomeTest : public tasks_test::TasksTest {};

TEST_F(DesktopHomeTest, TheGreetingFollowsTheHourAndTheFirstName) {
    struct Case {
        QTime at;
        QString first;
        QString shown;
    };
    const QDate day(2025, 3, 12);
    for (const Case& c : QList<Case>{{QTime(11, 59), "Ana", "Good morning, Ana."},
                                     {QTime(12, 0), "Ana", "Good afternoon, Ana."},
                                     {QTime(17, 59), " Ana ", "Good afternoon, Ana."},
                                     {QTime(18, 0), "Ana", "Good evening, Ana."},
                                     {QTime(0, 0), "   ", "Good morning."},
                                     {QTime(23, 59), "", "Good evening."}})
        EXPECT_EQ(greeting(QDateTime(day, c.at), c.first), c.shown) << c.at.toString().toStdString();

    // The page reads the clock and the signed-in user.
    openWindow(1280);
    auto* page = new DesktopHomePage(
        {.chatEnabled = true, .clock = [] { return QDateTime(QDate(2025, 3, 12), QTime(9, 30)); }}, m_window.get());
    page->setGeometry(0, 0, 1280, 820);
    page->show();
    EXPECT_EQ(page->greetingText(), "Good morning, Ana.");
    EXPECT_EQ(page->dateText(), "WEDNESDAY, 12 MARCH");
    // The greeting's serif face is the bundled one.
    auto* hello = page->findChild<QLabel*>(QStringLiteral("homeGreeting"));
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(QFontInfo(hello->font()).family(), "IBM Plex Serif");
    // The date line's monospaced face is the desktop's own (Debian's JetBrains Mono).
    auto* date = page->findChild<QLabel*>(QStringLiteral("homeDate"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(QFontInfo(date->font()).family(), "JetBrains Mono");
    tasks_test::saveScreenshot(page, QStringLiteral("desktop_home_wide"));
}

TEST_F(DesktopHomeTest, TwoColumnsFrom980AndSevenOfTenNextUpRowsUntilExpanded) {
    openWindow(1280);
    auto* page = new DesktopHomePage({}, m_window.get());
    for (const auto& [width, two] : QList<std::pair<int, bool>>{{980, true}, {979, false}, {1280, true}}) {
        page->setGeometry(0, 0, width, 820);
        page->show();
        testing_support::flushEvents();
        EXPECT_EQ(page->twoColumns(), two) << width;
    }
    EXPECT_EQ(page->shownNextUpRows(), 7);
    EXPECT_EQ(page->footerText(), "⌄ Show 3 more · 10 planned today");
    QTest::mouseClick(page->footerButton(), Qt::LeftButton, {}, page->footerButton()->rect().center());
    EXPECT_EQ(page->shownNextUpRows(), 10);
    EXPECT_EQ(page->footerText(), "⌃ Show less");
    QTest::mouseClick(page->footerButton(), Qt::LeftButton, {}, page->footerButton()->rect().center());
    EXPECT_EQ(page->shownNextUpRows(), 7);

    // A chip puts its question into the ask field.
    ASSERT_EQ(page->chips().size(), 3);
    QTest::mouseClick(page->chips()[1], Qt::LeftButton);
    EXPECT_EQ(page->askField()->text(), "What's coming next month?");
    page->setGeometry(0, 0, 900, 820);
    testing_support::flushEvents();
    tasks_test::saveScreenshot(page, QStringLiteral("desktop_home_narrow"));
}

}  // namespace
}  // namespace presentation_tests
