// The notifications page: 1,000 notifications with HTML bodies mapped to
// rows (budget 20 ms; the body patterns are compiled once) and one frame of
// a 2,000-row tab scrolled near its middle (budget 8 ms). The home page's
// loop and the update banner's rings: one tick each, with the pixels every
// widget of the page or strip repainted (none may fall outside the loop's
// band of ask bar and chips, or outside the rings' own widget).
//
// On the shared 8-core machine (load 10.5 to 13.6), three repetitions each,
// by the clock and CPU:
// - mapping 1,000 notifications: 32.3 ms (CPU 28.9) before, over budget:
//   every row read the local clock and the sent time's local fields several
//   times, and each reading consulted the time zone file. Now today's date
//   and the locale are worked out once a batch, the sent time is read in the
//   local zone once a row and written without a second trip through the
//   zone, and each body pattern runs only where its first character occurs:
//   9.1 ms (CPU 8.9), median 7.8 ms.
// - a frame of the 2,000-row tab: 1.56 ms (CPU 1.55).
// - a tick of the home loop: 1.70 ms (CPU 1.69), 37,248 pixels repainted,
//   0 outside the loop's band.
// - a tick of the banner's rings: 0.23 ms (CPU 0.17), 4,250 pixels
//   repainted, 0 outside the rings' widget.
// Again at the end of the day's changes (load 9.7 to 10.2), by the clock and
// CPU: mapping 7.6 ms (7.6), a tab frame 1.54 ms (1.54), a loop tick 2.1 ms
// (2.1), a rings tick 0.58 ms (0.36); still nothing painted outside.
//
// The notifications paged 1,000 pages deep (20,000 rows), the UI thread's CPU
// time a page, medians of three runs each, old and new in turn (load 29 to
// 37, other builds beside it). Before: 10.6 ms over the first ten pages,
// 14.0 ms at page 100 and 64.2 ms at page 1,000 (35.0 s in all): every page
// built a set of all the ids held, and every tab filtered, sorted and reset
// its whole list, which its list view then laid out again row by row. Now
// 11.3 ms, 9.4 ms and 10.2 ms (10.2 s in all): a page is measured and
// inserted alone, at the end of its period. With the list painted as the
// event loop paints it rather than painted once more by force, on shared's
// MeasuredListView (two runs, load 2.9): 9.3 and 12.4 ms, 7.6 and 10.1 ms,
// 8.5 and 11.1 ms (9.4 and 9.9 s).
#include <benchmark/benchmark.h>

#include <limits>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPaintEvent>
#include <QScrollBar>

#include "common/service_locator.h"
#include "desktop_updater/desktop_update_banner.h"
#include "notifications_domain/usecases/get_notifications_use_case.h"
#include "paging_by_scrolling.h"
#include "presentation/home/home_page.h"
#include "presentation/notifications/notification_rows.h"
#include "presentation/notifications/notifications_controller.h"
#include "presentation/notifications/notifications_page.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using namespace presentation;

// `count` notifications from the `from`th newest, `apart` seconds apart.
QList<notifications_domain::NotificationEntity> notifications(int count, int from = 0, int apart = 1800) {
    const char* const categories[] = {"crm_lead_status_changed", "chat_mention", "task_assigned", "hrm_recall",
                                      "crm_opportunity_won",     "system"};
    const char* const bodies[] = {
        "<p>Deal updated with changes:</p><ul><li>• Stage: Negotiation → Won</li><li>• Amount: 100 -&gt; 250</li></ul>",
        "<div>@Ana can you check the <b>pricing</b> slide &amp; the FAQ?</div><br/><br/><br/>",
        "Stage changed.\n• Stage: Lead → Proposal",
        "<p>Paul asked for 3 days off&nbsp;(12&ndash;14 June).<br/>&quot;Family trip&quot;</p>"};
    const char* const redirects[] = {"/crm/opportunities/42/", "/app/leads/7", "/tms/tasks/9/", "crm/tasks"};
    QList<notifications_domain::NotificationEntity> out;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = from; i < from + count; ++i) {
        notifications_domain::NotificationEntity n;
        n.id = i + 1;
        n.sentAt = common::DateTime::fromQDateTime(now.addSecs(-qint64(i) * apart));
        n.isRead = i % 3 == 0;
        n.category = QString::fromLatin1(categories[i % 6]);
        n.subject = i % 4 == 0 ? QString() : QStringLiteral("Notification %1").arg(i);
        n.body = QString::fromUtf8(bodies[i % 4]);
        if (i % 5 != 0) n.redirectUrl = QString::fromLatin1(redirects[i % 4]);
        out << n;
    }
    return out;
}

void BM_ThousandNotificationsMapped(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const auto page = notifications(1000);
    for (auto _ : state) {
        const QList<NotificationViewItem> rows = NotificationsController::rowsOf(page, QStringLiteral("en"));
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ThousandNotificationsMapped)->Unit(benchmark::kMillisecond);

// One frame of a tab of 2,000 rows: one list whose delegate paints only the visible rows.
void BM_TwoThousandRowTabPaintsAFrame(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    QListView view;
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(420, 860);
    NotificationListModel model;
    NotificationRowDelegate delegate;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    const auto rows = NotificationsController::displayOrder(
        NotificationsController::rowsOf(notifications(2000), QStringLiteral("en")));
    model.setRows(rows, [](const NotificationViewItem& r) { return r.unread; });
    view.show();
    const QModelIndex last = model.index(model.rowCount() - 1);
    testing_support::processEventsUntil([&] { return view.visualRect(last).isValid(); });
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // Scroll a little each frame, as a wheel does.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2 + (step++ % 40) * 24);
        frame.fill(Qt::white);
        view.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = model.rowCount();
    state.counters["firstShown"] = view.indexAt(QPoint(10, 10)).row();
}
BENCHMARK(BM_TwoThousandRowTabPaintsAFrame)->Unit(benchmark::kMillisecond);

constexpr int kNotificationPage = 20;
constexpr int kNotificationPages = 1'000;

// The notification service: page n of 20, newest first and a minute apart
// (20,000 reach two weeks back), answered at once.
class PagedNotifications : public notifications_domain::GetNotificationsUseCase {
public:
    PagedNotifications() : notifications_domain::GetNotificationsUseCase(nullptr) {}
    QCoro::Task<common::Result<notifications_domain::NotificationsPageEntity>> call(
        notifications_domain::GetNotificationsParams params) override {
        notifications_domain::NotificationsPageEntity page;
        page.items = notifications(kNotificationPage, int(params.page - 1) * kNotificationPage, 60);
        if (params.page < kNotificationPages + 1) page.nextPage = params.page + 1;
        co_return page;
    }
};

// The notifications page paged deep: the real page, its controller and its
// five tabs over a service that answers at once. The UI thread's CPU time
// from scrolling the all tab to its end (its footer asks for the next page)
// to the page taken in and the tab painted, the mean of the first ten pages and of the ten up to
// pages 100 and 1,000 (aim: flat within 2x).
void BM_PagingTheNotificationsDeep(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    common::ServiceLocator::instance().registerSingleton<notifications_domain::GetNotificationsUseCase>(
        std::make_shared<PagedNotifications>());
    auto* users = shared::Controllers::put(std::make_unique<CurrentUserController>(), {}, true);
    users->currentUser.set(super_domain::CurrentUserEntity{.ssoId = QStringLiteral("sso-me")});
    // The spinners and fades stand still: only the pages' own work is counted.
    shared::motion::setAnimationsDisabled(true);
    for (auto _ : state) {
        NotificationsPage page;
        page.resize(420, 860);
        page.show();
        NotificationsController* controller = page.controller();
        testing_support::processEventsUntil([&] { return !controller->isLoading.value(); });
        NotificationTabPage* all = page.tabPage(0);
        // As a person asks: the list scrolled to its end, its footer loads the next page.
        const bench_support::ScrolledPages paged = bench_support::pageByScrolling(
            all->list(), kNotificationPages, std::numeric_limits<qsizetype>::max(), kNotificationPage,
            [&] { return all->model()->rowCount(); },
            [&] { return all->refresher()->footerStatus() != shared::LoadStatus::loading; });
        if (!paged.complete) state.SkipWithError("a page did not arrive");
        const std::vector<double>& cpu = paged.pageMs;
        state.counters["page_ms_first_10"] = bench_support::meanBefore(cpu, 10);
        state.counters["page_ms_at_100"] = bench_support::meanBefore(cpu, 100);
        state.counters["page_ms_at_1000"] = bench_support::meanBefore(cpu, cpu.size());
        state.counters["rows_held"] = double(page.tabPage(0)->model()->rowCount());
    }
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_PagingTheNotificationsDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

// Records what the paint events of every widget under a root cover, in the
// root's coordinates (a parent that paints the background under a repainted
// child counts with the child's area).
class PaintTally : public QObject {
public:
    explicit PaintTally(QWidget* root) : m_root(root) {
        root->installEventFilter(this);
        for (QWidget* w : root->findChildren<QWidget*>()) w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(watched);
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            painted += QRect(w == m_root ? r.topLeft() : w->mapTo(m_root, r.topLeft()), r.size());
        }
        return false;
    }
    // The pixels painted outside `own`.
    qint64 pixelsOutside(const QRegion& own) const {
        qint64 n = 0;
        for (const QRect& r : painted - own) n += qint64(r.width()) * r.height();
        return n;
    }
    QRegion painted;

private:
    QWidget* m_root;
};

// One tick of the home page's 5 s loop while the trace runs: the ask bar and
// the three chips repaint, nothing else of the page does.
void BM_HomeLoopTickRepaintsItsOwnArea(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    shared::motion::setAnimationsDisabled(false);
    HomePage page({});
    squad_domain::DefaultAgentEntity agent;
    agent.agent.agentId = QStringLiteral("ag-1");
    page.defaultAgent.set(agent);
    page.resize(420, 860);
    page.show();
    testing_support::processEventsUntil([&] { return page.askBar()->isVisible(); });
    page.loop()->animation()->pause();
    QCoreApplication::processEvents();
    PaintTally tally(&page);
    // The band of the ask bar and the chips: the repaint manager joins the two
    // strips, so the 10-pixel gap between them is filled with them.
    const QRegion loopArea(QRect(page.askBar()->mapTo(&page, QPoint()), page.askBar()->size())
                               .united(QRect(page.chips()->mapTo(&page, QPoint()), page.chips()->size())));
    tally.painted = QRegion();
    int step = 0;
    for (auto _ : state) {
        // 40 ms apart inside the trace's first 1.5 s, as the animation's ticks come.
        page.loop()->animation()->setCurrentTime((step++ % 37) * 40);
        QCoreApplication::processEvents();
    }
    state.counters["pixelsOutsideLoop"] = double(tally.pixelsOutside(loopArea));
    state.counters["pixelsPainted"] = double(tally.pixelsOutside(QRegion()));
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_HomeLoopTickRepaintsItsOwnArea)->Unit(benchmark::kMillisecond);

// One tick of the update banner's rings: only the rings' own widget repaints,
// the strip and its buttons do not.
void BM_BannerRingsTickRepaintsItsOwnArea(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    shared::motion::setAnimationsDisabled(false);
    desktop_updater::DesktopUpdateBanner banner({.stage = desktop_updater::DesktopUpdateStage::available,
                                                 .version = QStringLiteral("1.2.0"),
                                                 .sizeBytes = 1572864,
                                                 .releaseNotes = QStringLiteral("Faster start"),
                                                 .onUpdate = [] {},
                                                 .onLater = [] {}});
    banner.resize(1280, desktop_updater::DesktopUpdateBanner::kHeight);
    banner.show();
    testing_support::processEventsUntil([&] { return banner.ripples() && banner.ripples()->isVisible(); });
    QWidget* rings = banner.ripples();
    static_cast<desktop_updater::BannerRipples*>(rings)->animation()->pause();
    QCoreApplication::processEvents();
    PaintTally tally(&banner);
    const QRegion ringArea(rings->geometry());
    tally.painted = QRegion();
    int step = 0;
    for (auto _ : state) {
        static_cast<desktop_updater::BannerRipples*>(rings)->animation()->setCurrentTime((step++ % 100) * 16);
        QCoreApplication::processEvents();
    }
    state.counters["pixelsOutsideRings"] = double(tally.pixelsOutside(ringArea));
    state.counters["pixelsPainted"] = double(tally.pixelsOutside(QRegion()));
    shared::motion::setAnimationsDisabled(std::nullopt);
}
BENCHMARK(BM_BannerRingsTickRepaintsItsOwnArea)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
