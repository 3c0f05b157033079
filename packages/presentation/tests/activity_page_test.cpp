// The activity page offscreen, driven by real mouse events: the header and
// tab pills, selecting and read marks, the unread-only switch, the detail
// layouts by source and the coming-soon controls.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "presentation/activity/activity_page.h"
#include "shared/framework/translations.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"
#include "tasks_fixture.h"
#include "testing/layout_checks.h"

using namespace presentation;
using tasks_test::waitFor;

namespace {

class ActivityPageTest : public tasks_test::TasksTest {
protected:
    ActivityPage* open(int width = 1280, int height = 860) {
        shared::ThinScrollBarStyle::install();  // as the program's start-up does
        openWindow(width, height);
        m_page = new ActivityPage(m_navigator);
        m_page->setGeometry(m_navigator->rect());
        m_page->show();
        testing_support::flushEvents();
        return m_page;
    }
    void TearDown() override {
        delete m_page;
        TasksTest::TearDown();
    }
    QPoint entryPoint(const QString& id) const {
        const int row = m_page->model()->rowOf(id);
        return m_page->list()->visualRect(m_page->model()->index(row)).center();
    }
    void clickEntry(const QString& id) {
        m_page->list()->scrollTo(m_page->model()->index(m_page->model()->rowOf(id)));
        QTest::mouseClick(m_page->list()->viewport(), Qt::LeftButton, {}, entryPoint(id));
    }
    QString summary() const { return m_page->summary()->text(); }
    // The colour the list paints at the left edge of an entry's avatar.
    QColor avatarPixel(const QString& id) const {
        // Grabbed first: asking for a row's place lays the list out.
        const QImage shot = m_page->list()->viewport()->grab().toImage();
        const QRect row = m_page->list()->visualRect(m_page->model()->index(m_page->model()->rowOf(id)));
        return shot.pixelColor(row.left() + 20 + 6, row.top() + 16 + 20);
    }
    ActivityPage* m_page = nullptr;
};

TEST_F(ActivityPageTest, SelectingReadingAndReadAll) {
    ActivityPage* page = open();
    ActivityController* c = page->controller();
    EXPECT_TRUE(page->emptyDetail()->isVisible());
    EXPECT_EQ(summary(), shared::tr("notifications_unread_count", {"6"}));
    const int pills[] = {6, 2, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->unreadCount(ActivityFilter(i)), pills[i]);
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("activity_page"));

    clickEntry("c1");
    ASSERT_TRUE(waitFor([&] { return page->detail() != nullptr; }));
    EXPECT_FALSE(page->emptyDetail()->isVisible());
    EXPECT_EQ(page->detail()->item().id, "c1");
    EXPECT_EQ(summary(), shared::tr("notifications_unread_count", {"5"}));
    EXPECT_FALSE(page->model()->line(page->model()->rowOf("c1")).unread);
    EXPECT_TRUE(page->model()->line(page->model()->rowOf("c1")).selected);
    auto* toggle = qobject_cast<QPushButton*>(page->detail()->toggleButton());
    EXPECT_EQ(toggle->text(), shared::tr("activity_mark_unread"));
    EXPECT_GE(toggle->width(), toggle->sizeHint().width()) << "the whole label shows at once";
    // Four missed calls in the history: the missed-count line; the history's
    // outgoing call has its duration and missed ones "—".
    auto* status = page->detail()->findChild<QLabel*>("activityCallStatus");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), shared::tr("activity_missed_count", {"4"}));
    QStringList durations;
    for (auto* d : page->detail()->findChildren<QLabel*>("activityCallDuration")) durations << d->text();
    EXPECT_EQ(durations, (QStringList{"—", "—", "—", "—", "6 min", "24 min"}));
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("activity_page_call"));

    // The toggle makes it unread again; it stays selected.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(summary(), shared::tr("notifications_unread_count", {"6"}));
    EXPECT_EQ(toggle->text(), shared::tr("mark_as_read"));
    EXPECT_EQ(c->selectedId.value(), "c1");

    QTest::mouseClick(page->readAllButton(), Qt::LeftButton);
    EXPECT_EQ(summary(), shared::tr("notifications_all_caught_up"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->unreadCount(ActivityFilter(i)), 0);
}

TEST_F(ActivityPageTest, UnreadOnlyKeepsTheSelectionAndEndsWithTheEmptyBlock) {
    ActivityPage* page = open();
    ActivityController* c = page->controller();
    QTest::mouseClick(page->unreadSwitch(), Qt::LeftButton);
    ASSERT_TRUE(c->unreadOnly.value());
    clickEntry("m1");
    ASSERT_TRUE(waitFor([&] { return page->model()->rowOf("m1") < 0; })) << "read: gone from the list";
    ASSERT_TRUE(page->detail());
    EXPECT_EQ(page->detail()->item().id, "m1");
    // The conversation layout: the reply box names the person's first word; sending says "coming soon".
    QLineEdit* reply = page->detail()->replyField();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->placeholderText(), shared::tr("activity_reply_to", {"Dorin"}));
    QTest::keyClicks(reply, "On it");
    QTest::keyClick(reply, Qt::Key_Return);
    EXPECT_EQ(snackBarText(), shared::tr("coming_soon"));
    EXPECT_EQ(reply->text(), "On it");
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("activity_page_conversation"));

    for (const char* id : {"c1", "c2", "i1", "o1", "h1"}) clickEntry(id);
    ASSERT_TRUE(waitFor([&] { return page->model()->rowCount() == 2; }));
    EXPECT_EQ(page->model()->line(0).kind, ActivityListModel::Kind::empty);
    EXPECT_EQ(page->model()->line(1).kind, ActivityListModel::Kind::older);
    EXPECT_EQ(page->detail()->item().id, "h1");
    // The record layout: fields and actions; the first action is filled, every one says "coming soon".
    auto* first = page->detail()->findChild<QPushButton*>("activityAction0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), shared::tr("activity_review_application"));
    if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(snackBarText(), shared::tr("coming_soon"));
    EXPECT_EQ(c->selectedId.value(), "h1");
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("activity_page_record_unread_only"));
    // The older-entries button is a coming-soon control too.
    if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                      page->list()->visualRect(page->model()->index(1)).center());
    EXPECT_EQ(snackBarText(), shared::tr("coming_soon"));
}

// A detail taller than the window scrolls, and its thin bar lies over the
// body's own grey: no strip of another colour runs down the detail's edge.
TEST_F(ActivityPageTest, TheDetailsBodyReachesItsRightEdgeBesideTheScrollBar) {
    ActivityPage* page = open(1280, 520);
    clickEntry("c1");
    ASSERT_TRUE(waitFor([&] { return page->detail() != nullptr; }));
    auto* scroll = page->detail()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    testing_support::flushEvents();
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the call detail should scroll at this height";
    const QImage shot = page->detail()->grab().toImage();
    const QRect bar(scroll->verticalScrollBar()->mapTo(page->detail(), QPoint(0, 0)),
                    scroll->verticalScrollBar()->size());
    // The bar's inner side, which the handle at its far edge leaves free.
    for (int x = bar.left(); x < bar.left() + 3; ++x)
        for (int y = bar.top() + 4; y < bar.bottom() - 4; y += 7)
            ASSERT_EQ(shot.pixelColor(x, y).rgb() & 0xFFFFFF, 0xF7F9FAu) << "at " << x << ',' << y;
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("activity_page_call_scrolled"));
}

// The detail beside its scroll bar in Romanian: every text reads and fits.
TEST_F(ActivityPageTest, TheScrolledDetailIsTidyInRomanian) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    ActivityPage* page = open(1280, 520);
    clickEntry("c1");
    ASSERT_TRUE(waitFor([&] { return page->detail() != nullptr; }));
    testing_support::flushEvents();
    layout_checks::expectTidy(page->detail());
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("activity_page_call_scrolled_ro"));
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

TEST_F(ActivityPageTest, FilterTabsListTheirEntries) {
    ActivityPage* page = open(900);
    QTest::mouseClick(page->filterTab(1), Qt::LeftButton);
    // What the list shows at once, before any other turn of the event loop:
    // the call rows, each painted with its avatar.
    for (const char* id : {"c1", "c2", "c3", "c4"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(avatarPixel(id), page->model()->line(page->model()->rowOf(id)).item.color);
    }
    EXPECT_EQ(page->controller()->filter.value(), ActivityFilter::calls);
    QStringList ids;
    for (int i = 0; i < page->model()->rowCount(); ++i)
        if (page->model()->line(i).kind == ActivityListModel::Kind::entry) ids << page->model()->line(i).item.id;
    EXPECT_EQ(ids, (QStringList{"c1", "c2", "c3", "c4"}));
    clickEntry("c3");
    ASSERT_TRUE(page->detail());
    EXPECT_TRUE(page->detail()->isVisible()) << "shown with the selection";
    EXPECT_EQ(avatarPixel("c3"), page->model()->line(page->model()->rowOf("c3")).item.color);
    auto* status = page->detail()->findChild<QLabel*>("activityCallStatus");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), page->detail()->item().subtitle) << "no missed call: the subtitle";
    // The list only scrolls down: no bar across its foot.
    QTest::mouseClick(page->filterTab(0), Qt::LeftButton);
    EXPECT_FALSE(page->list()->horizontalScrollBar()->isVisible());
    EXPECT_LE(page->list()->horizontalScrollBar()->maximum(), 0);
    QTest::mouseClick(page->filterTab(1), Qt::LeftButton);
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("activity_page_900"));
}

}  // namespace
