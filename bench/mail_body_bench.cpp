// Message bodies in the reader.
//
// A 2 MB HTML message (paragraphs with links, small tables, a quoted tail):
// from the body view made to its first screen painted (aim: at most 200 ms),
// with the longest stall of the UI thread meanwhile (counter "ui_stall_ms",
// aim: at most 8 ms; the layout runs off the UI thread). The first body of
// the process, shown before the measure, has its own counter.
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

// Counts the paints a widget gets, as the program's frames paint it.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

struct Showing {
    double firstScreenSeconds = 0;
    double wholeMs = 0;
    double stallMs = 0;
};

// Shows the body, waits for its first screen painted and then for the whole,
// and measures the longest gap between the UI thread's 1 ms ticks over both.
Showing showOnce(const mail_domain::MailMessageEntity& message) {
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
    PaintCount painted(view->visiblePart());
    // The paints before each document went in.
    QList<int> paintsAtBuild;
    QObject::connect(view->visiblePart(), &mail::MailDocumentView::laidOut, view,
                     [&] { paintsAtBuild.append(painted.paints); });
    view->show();
    // Painted once its `builds`th document is in: the first screen, then the whole body laid out behind it.
    const auto shownAfter = [&](int builds) {
        while (paintsAtBuild.size() < builds || painted.paints <= paintsAtBuild[builds - 1])
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    shownAfter(1);
    longest = std::max(longest, tick.elapsed());
    Showing out;
    out.firstScreenSeconds = double(clock.nsecsElapsed()) / 1e9;
    shownAfter(2);
    out.stallMs = double(std::max(longest, tick.elapsed()));
    out.wholeMs = double(clock.elapsed());
    return out;
}

// The time to the first screen, the whole body (counter "whole_ms") and the
// longest stall (counter "ui_stall_ms") of bodies shown one after another.
// The first body of the process also loads the mail faces and builds the
// style of its controls, as the mail pane has done before a body is opened
// in the program: it is shown before the measure, its stall reported as
// "first_body_ui_stall_ms".
void showBody(benchmark::State& state, const QString& html) {
    mail_domain::MailMessageEntity message;
    message.id = QStringLiteral("big");
    message.html = html;
    const Showing first = showOnce(message);
    double stall = 0;
    double whole = 0;
    for (auto _ : state) {
        const Showing shown = showOnce(message);
        state.SetIterationTime(shown.firstScreenSeconds);
        whole = std::max(whole, shown.wholeMs);
        stall = std::max(stall, shown.stallMs);
    }
    state.counters["ui_stall_ms"] = stall;
    state.counters["whole_ms"] = whole;
    state.counters["first_body_ui_stall_ms"] = first.stallMs;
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
