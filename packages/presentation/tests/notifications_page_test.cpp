// The notifications page offscreen, driven by real mouse events: rows in
// display order, tabs and their pills, taps, the action button, read-all,
// swipes, pull-to-refresh, load-more and the loading, error and empty states.
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "notifications_fixture.h"
#include "presentation/notifications/notifications_page.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/widgets/bars/swipe_pages.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "standin/notification_items.h"
#include "testing/layout_checks.h"

using namespace presentation;
using namespace notifications_test;
using tasks_test::waitFor;

namespace {

class NotificationsPageTest : public NotificationsTest {
protected:
    NotificationsPage* open(int width = tasks_test::kPhoneWidth) {
        openWindow(width, 820);
        m_page = new NotificationsPage(m_navigator);
        m_page->setGeometry(m_navigator->rect());
        m_page->show();
        return m_page;
    }
    void TearDown() override {
        delete m_page;
        NotificationsTest::TearDown();
    }
    // The ids the tab lists, top to bottom.
    static QStringList listed(NotificationTabPage* tab) {
        QStringList ids;
        for (int i = 0; i < tab->model()->rowCount(); ++i) ids << tab->model()->row(i).id;
        return ids;
    }
    static QPoint rowPoint(NotificationTabPage* tab, int row, QPointF offset = {20, 20}) {
        const QRect r = tab->list()->visualRect(tab->model()->index(row));
        return (r.topLeft() + offset).toPoint();
    }
    static void drag(QWidget* surface, QPoint from, QPoint to) {
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPointF at = from + (to - from) * step / 4.0;
            QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(surface, &move);
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    }
    Json firstPage() const {
        const QDateTime now = m_now;
        return Json::array({
            notificationJson(1, "crm_lead_status_changed", now.addDays(-3), false,
                             {{"redirect_url", "/crm/leads/7/"},
                              {"message_body", "<p>Lead updated with changes:</p><p>• Status: New → Qualified</p>"}}),
            notificationJson(2, "chat_mention", now.addSecs(-600), false, {{"message_subject", ""}}),
            notificationJson(3, "task_assigned", now.addDays(-1), true, {{"redirect_url", "/tms/tasks/9/"}}),
            notificationJson(4, "system", now.addDays(-20), false),
            notificationJson(5, "crm_opportunity_won", now.addSecs(-3600), true,
                             {{"redirect_url", "/crm/opportunities/42/"}}),
        });
    }
    NotificationsPage* m_page = nullptr;
};

TEST_F(NotificationsPageTest, RowsTabsAndMarksFollowTheController) {
    server.on("GET", kItems, FakeReply::json(200, notificationsPage(firstPage(), std::nullopt)));
    NotificationsPage* page = open();
    NotificationTabPage* all = page->tabPage(0);
    ASSERT_TRUE(waitFor([&] { return all->model()->rowCount() == 5; }));
    // By period: today (2, 5), yesterday (3), this week (1), earlier (4).
    EXPECT_EQ(listed(all), (QStringList{"2", "5", "3", "1", "4"}));
    EXPECT_EQ(page->summary()->text(), shared::tr("notifications_unread_count", {"3"}));
    const int pills[] = {3, 1, 1, 0, 0};
    for (int i = 0; i < NotificationsPage::kTabs; ++i) EXPECT_EQ(page->tabLabel(i)->unread(), pills[i]) << i;
    EXPECT_TRUE(page->tabLabel(0)->selected());
    EXPECT_FALSE(all->emptyBlock()->isVisible());
    testing_support::flushEvents();
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("notifications_page_phone"));

    // A tap on the unread chat row marks it read: its tab's pill goes.
    QTest::mouseClick(all->list()->viewport(), Qt::LeftButton, {}, rowPoint(all, 0));
    ASSERT_TRUE(waitFor([&] { return page->tabLabel(1)->unread() == 0; }));
    EXPECT_EQ(page->summary()->text(), shared::tr("notifications_unread_count", {"2"}));
    EXPECT_FALSE(all->model()->unread(0));

    // The action button of the lead row marks it read and says "coming soon"; nothing opens.
    const int leadRow = int(listed(all).indexOf("1"));
    const NotificationRowLayout layout =
        NotificationRowLayout::of(all->model()->row(leadRow), true, all->list()->viewport()->width());
    ASSERT_FALSE(layout.action.isEmpty());
    QTest::mouseClick(all->list()->viewport(), Qt::LeftButton, {}, rowPoint(all, leadRow, layout.action.center()));
    ASSERT_TRUE(waitFor([&] { return page->tabLabel(2)->unread() == 0; }));
    EXPECT_EQ(snackBarText(), shared::tr("coming_soon"));
    EXPECT_EQ(page->tabLabel(2)->unread(), 0);

    // Read-all empties every pill.
    QTest::mouseClick(page->readAllButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return page->summary()->text() == shared::tr("notifications_all_caught_up"); }));
    for (int i = 0; i < NotificationsPage::kTabs; ++i) EXPECT_EQ(page->tabLabel(i)->unread(), 0) << i;

    // A pull to refresh asks again and the server's unread rows come back.
    drag(all->list()->viewport(), QPoint(100, 20), QPoint(100, 180));
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kItems).size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return page->summary()->text() == shared::tr("notifications_unread_count", {"3"}); }));
    ASSERT_TRUE(waitFor([&] { return all->refresher()->headerStatus() != shared::RefreshStatus::refreshing; }));
}

TEST_F(NotificationsPageTest, TabsFollowTapsAndSwipes) {
    server.on("GET", kItems, FakeReply::json(200, notificationsPage(firstPage(), std::nullopt)));
    NotificationsPage* page = open();
    ASSERT_TRUE(waitFor([&] { return page->tabPage(0)->model()->rowCount() == 5; }));
    QTest::mouseClick(page->tabLabel(2), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return page->selectedTab() == 2; }));
    EXPECT_EQ(page->pages()->currentIndex(), 2);
    EXPECT_EQ(listed(page->tabPage(2)), (QStringList{"5", "1"}));
    EXPECT_TRUE(page->tabLabel(2)->selected());
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("notifications_page_crm_tab"));
    // A swipe to the left moves to TMS, one to the right back to CRM, then to chat.
    QWidget* surface = page->tabPage(2)->list()->viewport();
    drag(surface, QPoint(300, 60), QPoint(120, 70));
    ASSERT_TRUE(waitFor([&] { return page->selectedTab() == 3; }));
    EXPECT_TRUE(page->tabLabel(3)->selected());
    drag(page->tabPage(3)->list()->viewport(), QPoint(100, 60), QPoint(300, 60));
    ASSERT_TRUE(waitFor([&] { return page->selectedTab() == 2; }));
    // The system row is only in the all tab; HRM has nothing: the empty block.
    EXPECT_FALSE(listed(page->tabPage(1)).contains("4"));
    EXPECT_TRUE(page->tabPage(4)->emptyBlock()->isVisibleTo(page->tabPage(4)));
}

TEST_F(NotificationsPageTest, TheEndOfTheListLoadsMoreAndTheFooterFollows) {
    Json many = Json::array();
    for (int i = 1; i <= 12; ++i) many.push_back(notificationJson(i, "crm_lead", m_now.addSecs(-i * 60), false));
    Json more =
        Json::array({notificationJson(12, "crm_lead", m_now, false), notificationJson(13, "crm_lead", m_now, false)});
    server.on("GET", kItems, [&](const testing_support::RecordedRequest& r) {
        if (r.query.queryItemValue("page") == "1") return FakeReply::json(200, notificationsPage(many, 2));
        if (r.query.queryItemValue("page") == "2") return FakeReply::json(200, notificationsPage(more, std::nullopt));
        return FakeReply::json(500, Json::object());
    });
    NotificationsPage* page = open();
    NotificationTabPage* all = page->tabPage(0);
    ASSERT_TRUE(waitFor([&] { return all->model()->rowCount() == 12; }));
    // Scrolled to the end once the list has laid its rows out (its range grows as it does).
    QScrollBar* bar = all->list()->verticalScrollBar();
    ASSERT_TRUE(waitFor([&] {
        bar->setValue(bar->maximum());
        return all->model()->rowCount() == 13;
    }));
    ASSERT_TRUE(waitFor([&] { return all->refresher()->footerStatus() == shared::LoadStatus::noMore; }));
    EXPECT_EQ(server.requestsTo(kItems).size(), 2);
}

// The next page goes in below the rows held, in each tab it belongs to, with
// the list where the user scrolled it and no tab rebuilt; a tap re-reads its
// own row only.
TEST_F(NotificationsPageTest, APageAndATapTouchOnlyTheirRows) {
    Json many = Json::array();
    for (int i = 1; i <= 12; ++i)
        many.push_back(notificationJson(i, i % 2 ? "crm_lead" : "task_assigned", m_now.addSecs(-i * 60), false));
    const Json more = Json::array({notificationJson(13, "chat_mention", m_now.addSecs(-800), false),
                                   notificationJson(14, "crm_lead", m_now.addSecs(-900), false)});
    server.on("GET", kItems, [&](const testing_support::RecordedRequest& r) {
        if (r.query.queryItemValue("page") == "1") return FakeReply::json(200, notificationsPage(many, 2));
        return FakeReply::json(200, notificationsPage(more, std::nullopt));
    });
    NotificationsPage* page = open();
    NotificationTabPage* all = page->tabPage(0);
    NotificationTabPage* crm = page->tabPage(2);
    ASSERT_TRUE(waitFor([&] { return all->model()->rowCount() == 12; }));
    int resets = 0;
    for (int i = 0; i < NotificationsPage::kTabs; ++i)
        QObject::connect(page->tabPage(i)->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QStringList inserted;
    QObject::connect(all->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        inserted << QString("%1-%2").arg(first).arg(last);
    });
    QScrollBar* bar = all->list()->verticalScrollBar();
    ASSERT_TRUE(waitFor([&] {
        bar->setValue(bar->maximum());
        return all->model()->rowCount() == 14;
    }));
    QStringList expected;
    for (int i = 1; i <= 14; ++i) expected << QString::number(i);
    EXPECT_EQ(listed(all), expected);
    EXPECT_EQ(listed(crm), (QStringList{"1", "3", "5", "7", "9", "11", "14"}));
    EXPECT_EQ(listed(page->tabPage(1)), QStringList{"13"});
    EXPECT_EQ(inserted, QStringList{"12-13"});
    EXPECT_EQ(resets, 0);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(page->tabLabel(1)->unread(), 1);
    EXPECT_EQ(page->tabLabel(2)->unread(), 7);

    // A tap on the chat row, scrolled into view, re-reads that row in the tabs that list it.
    QStringList changed;
    QObject::connect(all->model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         changed << QString("%1-%2").arg(from.row()).arg(to.row());
                     });
    all->list()->scrollTo(all->model()->index(12));
    testing_support::flushEvents();
    const int scrolled = bar->value();
    QTest::mouseClick(all->list()->viewport(), Qt::LeftButton, {}, rowPoint(all, 12));
    ASSERT_TRUE(waitFor([&] { return page->tabLabel(1)->unread() == 0; }));
    EXPECT_EQ(changed, QStringList{"12-12"});
    EXPECT_FALSE(all->model()->unread(12));
    EXPECT_TRUE(all->model()->unread(13));
    EXPECT_FALSE(page->tabPage(1)->model()->unread(0));
    EXPECT_EQ(page->tabLabel(2)->unread(), 7);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(resets, 0);
    testing_support::flushEvents();
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("notifications_page_paged"));
}

// Rows of two heights (every third one taller) that count what the list asks of them.
class CountingDelegate : public QStyledItemDelegate {
public:
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        const auto* model = static_cast<const NotificationListModel*>(index.model());
        return {option.rect.width(), model->row(index.row()).subject.toInt() % 3 == 0 ? 90 : 40};
    }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override { ++painted; }
    mutable int measured = 0;
    mutable int painted = 0;
};

// The list measures the rows a page brings, not the rows it holds; rows
// above them stay where they were, a row re-read is measured alone, and a
// frame paints only the rows in view.
TEST(NotificationListViewTest, APageIsMeasuredAloneAndAFramePaintsWhatIsInView) {
    NotificationListModel model;
    CountingDelegate delegate;
    shared::MeasuredListView view;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.resize(400, 600);
    const auto rows = [](int from, int count, NotificationPeriod period) {
        QList<NotificationViewItem> out;
        for (int i = from; i < from + count; ++i)
            out << NotificationViewItem{.id = QString::number(i), .period = period, .subject = QString::number(i)};
        return out;
    };
    const auto unread = [](const NotificationViewItem&) { return false; };
    model.setRows(rows(0, 2000, NotificationPeriod::earlier), unread);
    view.show();
    testing_support::flushEvents();
    // 667 rows of 90 and 1,333 of 40.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 667 * 90 + 1333 * 40 - view.viewport()->height());
    const QRect row1500 = view.visualRect(model.index(1500));

    delegate.measured = 0;
    model.appendRows(rows(2000, 20, NotificationPeriod::earlier), unread);
    EXPECT_EQ(delegate.measured, 20);
    EXPECT_EQ(view.visualRect(model.index(1500)), row1500);
    // A row put in front of them (a newer period) moves them all down by its height.
    delegate.measured = 0;
    model.appendRows(rows(3000, 1, NotificationPeriod::today), unread);
    EXPECT_EQ(delegate.measured, 1);
    EXPECT_EQ(view.visualRect(model.index(1501)), row1500.translated(0, 90));
    EXPECT_EQ(model.row(0).id, "3000");

    view.verticalScrollBar()->setValue(view.visualRect(model.index(1501)).top());
    EXPECT_EQ(view.indexAt(QPoint(10, 5)).row(), 1501);
    EXPECT_EQ(view.indexAt(QPoint(10, row1500.height() + 5)).row(), 1502);
    delegate.painted = 0;
    view.viewport()->repaint();
    EXPECT_GE(delegate.painted, 600 / 90);
    EXPECT_LE(delegate.painted, 600 / 40 + 2);

    delegate.measured = 0;
    emit model.dataChanged(model.index(1501), model.index(1501));
    EXPECT_EQ(delegate.measured, 1);
    EXPECT_EQ(view.visualRect(model.index(1501)).top(), 0);
}

TEST_F(NotificationsPageTest, LoadingErrorAndEmptyStates) {
    server.on("GET", kItems, FakeReply::json(503, Json{{"detail", "down"}}).after(std::chrono::milliseconds(200)));
    NotificationsPage* page = open();
    NotificationTabPage* all = page->tabPage(0);
    // While the first page loads with nothing listed: only the indicator.
    EXPECT_TRUE(all->loading()->isVisible());
    EXPECT_FALSE(all->refresher()->isVisible());
    ASSERT_TRUE(waitFor([&] { return all->errorBlock()->isVisible(); }));
    EXPECT_TRUE(all->tryAgain()->isVisible());
    EXPECT_TRUE(page->tabPage(3)->errorBlock()->isVisibleTo(page->tabPage(3)));
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("notifications_page_error"));
    server.on("GET", kItems, FakeReply::json(200, notificationsPage(Json::array(), std::nullopt)));
    QTest::mouseClick(all->tryAgain(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return all->emptyBlock()->isVisible(); }));
    EXPECT_FALSE(all->errorBlock()->isVisible());
    EXPECT_EQ(page->summary()->text(), shared::tr("notifications_all_caught_up"));
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("notifications_page_empty"));
}

// The sample user's notifications in Romanian, in both layouts: the page
// passes the layout checks and its tab names are words of the language.
TEST_F(NotificationsPageTest, TheSampleNotificationsInRomanianInBothLayouts) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    Json samples = standin::notificationItemsPage(1, m_now).at("results");
    const Json second = standin::notificationItemsPage(2, m_now);
    for (const Json& record : second.at("results")) samples.push_back(record);
    server.on("GET", kItems, FakeReply::json(200, notificationsPage(samples, std::nullopt)));
    for (const int width : {tasks_test::kPhoneWidth, 1100}) {
        SCOPED_TRACE(width);
        NotificationsPage* page = open(width);
        ASSERT_TRUE(waitFor([&] { return page->tabPage(0)->model()->rowCount() == int(samples.size()); }));
        testing_support::flushEvents();
        layout_checks::expectTidy(page);
        QStringList tabs;
        for (int i = 0; i < NotificationsPage::kTabs; ++i) tabs << page->tabLabel(i)->text();
        EXPECT_TRUE(tabs.contains(shared::tr("tasks"))) << tabs.join(", ").toStdString();
        EXPECT_FALSE(tabs.contains("TMS"));
        tasks_test::saveScreenshot(m_window.get(), width < 900 ? QStringLiteral("notifications_page_ro_phone")
                                                               : QStringLiteral("notifications_page_ro_desktop"));
        delete m_page;
        m_page = nullptr;
    }
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

TEST_F(NotificationsPageTest, ShowsAtDesktopWidth) {
    server.on("GET", kItems, FakeReply::json(200, notificationsPage(firstPage(), std::nullopt)));
    NotificationsPage* page = open(900);
    ASSERT_TRUE(waitFor([&] { return page->tabPage(0)->model()->rowCount() == 5; }));
    // The back button is a round button of its own size, centred in the bar:
    // its focus ring follows it, not the bar's full height.
    QWidget* back = page->backButton();
    EXPECT_EQ(back->width(), back->height());
    EXPECT_LT(back->height(), 64);
    const QRect inBar(back->mapTo(back->parentWidget(), QPoint()), back->size());
    EXPECT_NEAR(inBar.center().y(), back->parentWidget()->height() / 2, 1);
    // So are the header buttons, 40 high: the keyboard's focus moves on to read-all.
    back->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->readAllButton());
    EXPECT_EQ(page->readAllButton()->height(), 40);
    tasks_test::saveScreenshot(m_window.get(), QStringLiteral("notifications_page_900"));
}

}  // namespace
