// Message bodies in the reader.
//
// A 2 MB HTML message (paragraphs with links, small tables, a quoted tail):
// from the body view made to its first screen painted (aim: at most 200 ms),
// with the longest stall of the UI thread meanwhile (counter "ui_stall_ms",
// aim: at most 8 ms; the layout runs off the UI thread).
// A single table of 2,900 rows: the same figures; its whole layout is long,
// the UI thread must not wait for it.
// Cleaning 256 KiB of unclosed "<title>" tags, which the patterns of old
// took seconds over (aim: a few milliseconds).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "mail/pages/widgets/mail_body_parts.h"
#include "mail/pages/widgets/mail_body_view.h"
#include "shared/framework/translations.h"
#include "testing/benchmark_main.h"

namespace {

QString bigMessage() {
    QString html = QStringLiteral("<html><body>");
    int i = 0;
    while (html.size() < 2'000'000) {
        html += QStringLiteral(
                    "<p>Paragraph %1 with <a href=\"https://example.test/%1\">a link</a> and some words "
                    "about the quarter, the harbour and the figures we talked about.</p>")
                    .arg(i);
        if (i % 20 == 0)
            html += QStringLiteral(
                        "<table border=\"1\"><tr><td>Item</td><td>%1</td></tr><tr><td>Total</td>"
                        "<td width=\"1\" bgcolor=\"#cccccc\">&nbsp;</td></tr></table>")
                        .arg(i);
        ++i;
    }
    html += QStringLiteral("<blockquote type=\"cite\">");
    for (int q = 0; q < 2000; ++q) html += QStringLiteral("<p>Quoted line %1 of the earlier message.</p>").arg(q);
    return html + QStringLiteral("</blockquote></body></html>");
}

QString longTable() {
    QString html = QStringLiteral("<table>");
    for (int r = 0; r < 2900; ++r)
        html += QStringLiteral("<tr><td>Row %1</td><td>Name %1</td><td>%2.00</td></tr>").arg(r).arg(r * 3);
    return html + QStringLiteral("</table>");
}

// Shows the body, waits for its first screen (the time measured) and then
// for the whole (counter "whole_ms"), and reports the longest gap between
// the UI thread's 1 ms ticks over both (counter "ui_stall_ms").
void showBody(benchmark::State& state, const QString& html) {
    mail_domain::MailMessageEntity message;
    message.id = QStringLiteral("big");
    message.html = html;
    double stall = 0;
    double whole = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(900, 800);
        window.show();
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer tick;
        tick.start();
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, tick.restart()); });
        ticker.start();
        auto* view = new mail::MailBodyView(message, &window);
        view->setGeometry(0, 0, 880, 780);
        view->show();
        while (!view->visiblePart()->isLaidOut()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        (void)window.grab(QRect(0, 0, 880, 780));
        longest = std::max(longest, tick.elapsed());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // Then the whole body, laid out behind the first screen.
        while (view->visiblePart()->builds() < 2) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        (void)window.grab(QRect(0, 0, 880, 780));
        longest = std::max(longest, tick.elapsed());
        whole = std::max(whole, double(clock.elapsed()));
        stall = std::max(stall, double(longest));
    }
    state.counters["ui_stall_ms"] = stall;
    state.counters["whole_ms"] = whole;
}

void BM_TwoMegabyteMessage(benchmark::State& state) { showBody(state, bigMessage()); }
BENCHMARK(BM_TwoMegabyteMessage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LongTable(benchmark::State& state) { showBody(state, longTable()); }
BENCHMARK(BM_LongTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CleanUnclosedTitles(benchmark::State& state) {
    const QString titles = QStringLiteral("<title>").repeated(256 * 1024 / 7);
    for (auto _ : state) benchmark::DoNotOptimize(mail::MailBodyParts::clean(titles));
}
BENCHMARK(BM_CleanUnclosedTitles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
