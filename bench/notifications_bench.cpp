// The notifications page: 1,000 notifications with HTML bodies mapped to
// rows (budget 20 ms; the body patterns are compiled once) and one frame of
// a 2,000-row tab scrolled near its middle (budget 8 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>

#include "presentation/notifications/notification_rows.h"
#include "presentation/notifications/notifications_controller.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using namespace presentation;

QList<notifications_domain::NotificationEntity> notifications(int count) {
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
    for (int i = 0; i < count; ++i) {
        notifications_domain::NotificationEntity n;
        n.id = i + 1;
        n.sentAt = common::DateTime::fromQDateTime(now.addSecs(-i * 1800));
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

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
