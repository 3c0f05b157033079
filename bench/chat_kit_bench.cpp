// The painted chat list over a conversation of 100,000 messages (markdown,
// mentions, groups, pictures, files, system rows, reactions), phone layout:
// - first screen: the list made, laid out and painted (aim: at most 50 ms);
// - scrolling the whole history a screen at a time: each frame scrolled and
//   painted (aim: worst and 99th percentile at most 8 ms), with the rest of a
//   60 Hz frame (8 ms at most) left to the event loop, where the list lays
//   out the rows ahead; the layouts cached and the heap grown by the scroll
//   follow the rows shown, not the history;
// - one new row: inserted at the end and painted (aim: at most 1 ms);
// - scrolling 120 px a frame with a picture or a file every fifth row while
//   the pictures load (aim: each frame at most 8 ms), with the decoded
//   pictures held (only those on screen);
// - one keystroke in a composer text of 5,000 characters with 50 links (aim:
//   at most 2 ms).
// Frames are timed by the clock and by the thread's CPU time: on the shared
// machine other processes take the core now and then, which only the clock
// counts.
//
// Measured on the shared 8-core build machine (load about 15), offscreen,
// 420 x 860, each frame rendered into an image: first screen 3.4 ms with 11
// layouts; scrolling 10,219 frames of 800 px (each a screen of new rows) by
// the clock p50 1.1 ms, p99 5.1 ms, worst 21 ms, by CPU time p50 1.0 ms, p99
// 2.8 ms, worst 10.9 ms (paint 1.1 ms, scroll 0.07 ms and idle layout
// 0.8 ms a frame on average), at most 106 layouts cached and 1.1 MB of heap
// grown over the whole history; one new row 0.23 ms to insert and lay out,
// 1.2 ms to repaint the screen around it. Before the rows ahead were laid
// out in idle time, rounded boxes painted in pieces and text kept shaped:
// p50 5.3 ms, p99 11.4 ms, worst 20.3 ms by the clock (load about 6).
// The same machine quiet (load about 1), two runs: scrolling p50 0.82 and
// 0.94 ms, p99 1.40 and 2.05 ms, worst 6.77 and 2.83 ms; first screen
// 3.37 ms; one new row 0.30 ms to insert and lay out and 1.25 ms to repaint
// the screen around it; with pictures loading p50 2.2 and 3.0 ms, p99 4.9
// and 6.0 ms, worst 8.0 and 9.7 ms; a keystroke p50 2.7 ms, worst 5.0 ms.
// With pictures, the same machine busier (about 1.4 times as much wall as CPU
// time): 1,500 frames p50 3.8 ms, p99 21.4 ms, worst 50.6 ms (the list
// without pictures, in the same run: p50 4.2 ms, p99 20.7 ms), at most 2
// decoded pictures held, 0.36 MB, 0.55 MB of heap grown. A keystroke: p50
// 4.4 ms, worst 8.8 ms (the field alone, without the link display, p50 2.2 ms:
// the text edit lays its 5,000-character paragraph out again on each key).
// Since the composer lays Latin text out without the OpenType shaper and the
// pictures come cut, scaled and rounded from the thread pool (a frame only
// copies them), on the same machine much busier (load 15 to 21 on 8 cores):
// a keystroke p50 0.61 and 0.62 ms, worst 1.2 ms (one run 9.5 ms, the core
// taken); with pictures loading by the clock p50 1.9 and 2.3 ms, p99 9.1 and
// 9.4 ms, worst 11.0 and 14.6 ms, by CPU time p50 1.7 and 2.1 ms, p99 4.5 and
// 4.3 ms, worst 6.6 and 10.9 ms (before, in that load: by the clock p50 3.2
// and 3.5 ms, p99 10.6 and 10.7 ms, worst 18 and 20 ms).
// Since a decoded picture makes the list lay its rows out again only when a
// layout asked for that picture's size (a post's picture in a box of its
// proportions), and no longer after every picture a row draws in a box of
// its own, on the same machine (load 12 to 13), before and after in turn:
// with pictures loading by CPU time p50 1.67 and 1.63 ms before, 1.41, 1.59
// and 1.50 ms after, p99 3.0 and 2.8 ms before, 2.7, 2.9 and 2.7 ms after,
// worst 5.8 and 5.8 ms before, 11.6 (once), 4.6 and 4.2 ms after; by the
// clock p50 1.8 ms before and 1.5 to 1.8 ms after, p99 8.5 and 8.6 ms before,
// 7.6, 8.5 and 7.8 ms after, worst 159 and 83 ms before, 24, 16 and 24 ms
// after (the worst frames by the clock are those where other processes took
// the core: their CPU time stays under 5 ms). Memory: at most 2 decoded
// pictures held, 0.27 MB, and 0.8 to 0.95 MB of heap grown over the run.
// The same machine quiet (load 2.8 to 3.9), two runs each, with pictures
// loading: by the clock p50 1.45 and 1.39 ms before, 1.41 and 1.46 ms after,
// p99 3.4 and 3.0 ms before, 2.2 and 3.4 ms after, worst 10.2 and 14.8 ms
// before, 5.4 and 7.5 ms after; by CPU time worst 5.0 and 7.8 ms before, 4.0
// and 4.9 ms after; at most 2 decoded pictures, 0.27 MB, 0.8 MB of heap grown.
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_view_records.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "testing/benchmark_main.h"

namespace {

using shared::ChatRow;

constexpr int kMessages = 100'000;
const QSize kPhone(420, 860);

QList<ChatRow> history(int count) {
    QList<ChatRow> rows;
    rows.reserve(count);
    const auto start = common::DateTime::now().addSeconds(-60LL * count);
    const QList<shared::MessageReaction> reactions{{"👍", 3, true}, {"🎉", 1, false}};
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("m%1").arg(i);
        const QString author = (i / 3) % 2 == 0 ? QStringLiteral("me") : QStringLiteral("ana");
        const auto at = start.addSeconds(60LL * i);
        switch (i % 10) {
            case 0:
                rows << ChatRow::systemRow(id, QStringLiteral("sys"), at, QStringLiteral("Ana renamed the group"));
                break;
            case 1: rows << ChatRow::imageRow(id, author, at, QStringLiteral("/tmp/p.jpg"), std::nullopt); break;
            case 2:
                rows << ChatRow::fileRow(id, author, at, QStringLiteral("/tmp/f.pdf"), QStringLiteral("plan.pdf"),
                                         120000, QStringLiteral("application/pdf"));
                break;
            case 3:
                rows << ChatRow::textRow(id, author, at,
                                         QStringLiteral("Thanks <@sso7>, see **the plan** at https://x.test/p"))
                            .withMetadata({{"mentions", QVariantMap{{"sso7", "Dana Demo"}}}});
                break;
            case 4:
                rows << ChatRow::textRow(id, author, at, QStringLiteral("Short one"))
                            .withMetadata({{"reactions", QVariant::fromValue(reactions)}});
                break;
            default:
                rows << ChatRow::textRow(id, author, at,
                                         QStringLiteral("A longer message _number %1_ that wraps onto a second line "
                                                        "in the phone layout, with [a link](https://x.test/%1).")
                                             .arg(i));
        }
    }
    return rows;
}

shared::ChatWidget::Options options(shared::ChatRowStore* store) {
    shared::ChatWidget::Options o;
    o.rowStore = store;
    o.currentUserId = QStringLiteral("me");
    o.isPeopleChat = true;
    o.senderNameOf = [](const ChatRow&) -> std::optional<QString> { return QStringLiteral("Ana Pop"); };
    o.onReactionTap = [](const ChatRow&, const shared::MessageReaction&) {};
    return o;
}

void paint(QWidget& widget, QImage& frame) {
    QPainter painter(&frame);
    widget.render(&painter);
}

size_t heapInUse() { return mallinfo2().uordblks; }

// The CPU time of this thread: on a loaded machine it leaves out the time
// other processes took the core, which the wall clock counts.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The median, 99th percentile and worst of a run of frame times.
void note(benchmark::State& state, const std::string& name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    state.counters[name + "_p50"] = values[values.size() / 2];
    state.counters[name + "_p99"] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    state.counters[name + "_worst"] = values.back();
}

// The count, median, 99th percentile and worst of frame times in ms.
void reportFrames(benchmark::State& state, std::vector<double>& frames) {
    state.counters["frames"] = double(frames.size());
    note(state, "frame_ms", frames);
}

void BM_FirstScreen(benchmark::State& state) {
    shared::ChatRowStore store;
    store.setRows(history(kMessages));
    QImage frame(kPhone, QImage::Format_ARGB32_Premultiplied);
    qsizetype cached = 0;
    for (auto _ : state) {
        shared::ChatWidget widget(options(&store));
        widget.resize(kPhone);
        paint(widget, frame);
        cached = widget.cachedLayouts();
    }
    state.counters["layouts_cached"] = double(cached);
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

void BM_ScrollWholeHistory(benchmark::State& state) {
    shared::ChatRowStore store;
    store.setRows(history(kMessages));
    QImage frame(kPhone, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames, cpuFrames;
    double scrollCpu = 0, paintCpu = 0, idleCpu = 0;
    qsizetype maxCached = 0;
    double heapGrowth = 0;
    for (auto _ : state) {
        shared::ChatWidget widget(options(&store));
        widget.resize(kPhone);
        paint(widget, frame);
        const size_t heapBefore = heapInUse();
        frames.clear();
        cpuFrames.clear();
        // From the newest row up to the oldest, a screen at a time.
        for (int i = 0; i < kMessages; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = cpuMs();
            widget.scrollBy(-800);
            const double c1 = cpuMs();
            paint(widget, frame);
            const double c2 = cpuMs();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            cpuFrames.push_back(c2 - c0);
            scrollCpu += c1 - c0;
            paintCpu += c2 - c1;
            // The rest of a 60 Hz frame: the event loop is idle and the list
            // lays out the rows ahead, for 8 ms at most.
            QElapsedTimer idle;
            idle.start();
            while (widget.prefetching() && idle.elapsed() < 8) QCoreApplication::processEvents();
            idleCpu += cpuMs() - c2;
            maxCached = std::max(maxCached, widget.cachedLayouts());
            if (widget.visibleRowIds().value(0) == store.rows().first().id) break;
        }
        heapGrowth = double(heapInUse()) - double(heapBefore);
    }
    state.counters["frames"] = double(frames.size());
    note(state, "frame_ms", frames);
    note(state, "frame_cpu_ms", cpuFrames);
    state.counters["scroll_cpu_ms_mean"] = scrollCpu / double(frames.size());
    state.counters["paint_cpu_ms_mean"] = paintCpu / double(frames.size());
    state.counters["idle_cpu_ms_mean"] = idleCpu / double(frames.size());
    state.counters["layouts_cached_max"] = double(maxCached);
    state.counters["heap_growth_kb"] = heapGrowth / 1024;
}
BENCHMARK(BM_ScrollWholeHistory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneNewRow(benchmark::State& state) {
    shared::ChatRowStore store;
    store.setRows(history(kMessages));
    QImage frame(kPhone, QImage::Format_ARGB32_Premultiplied);
    shared::ChatWidget widget(options(&store));
    widget.resize(kPhone);
    paint(widget, frame);
    int next = 0;
    double insertMs = 0, paintMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        store.insertRows({ChatRow::textRow(QStringLiteral("new%1").arg(next++), QStringLiteral("ana"),
                                           common::DateTime::now(), QStringLiteral("A new message **now**"))});
        const auto t1 = std::chrono::steady_clock::now();
        paint(widget, frame);
        insertMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
    }
    state.counters["insert_ms"] = insertMs / double(state.iterations());
    state.counters["paint_ms"] = paintMs / double(state.iterations());
    state.counters["layouts_cached"] = double(widget.cachedLayouts());
}
BENCHMARK(BM_OneNewRow)->Unit(benchmark::kMicrosecond);

// The same history with a picture or a file every fifth row; the pictures
// are 40 real photos-sized files that decode on the thread pool while the
// list scrolls 120 px a frame. Each frame: scrolled and painted (the
// figure), then the event loop runs for the rest of a 60 Hz frame, where the
// decoded pictures land.
void BM_ScrollWithPicturesLoading(benchmark::State& state) {
    QTemporaryDir dir;
    QStringList pictures;
    for (int i = 0; i < 40; ++i) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 9 % 360, 120, 210));
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        image.save(path, "JPG", 80);
        pictures << path;
    }
    QList<ChatRow> rows = history(kMessages);
    for (int i = 0; i < rows.size(); i += 5) {
        const ChatRow& r = rows[i];
        rows[i] = (i / 5) % 2 == 0
                      ? ChatRow::imageRow(r.id, r.authorId, r.createdAt, pictures[(i / 5) % 40], std::nullopt)
                      : ChatRow::fileRow(r.id, r.authorId, r.createdAt, QStringLiteral("/tmp/f.pdf"),
                                         QStringLiteral("report.pdf"), 245760, QStringLiteral("application/pdf"));
    }
    shared::ChatRowStore store;
    store.setRows(rows);
    QImage frame(kPhone, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames, cpuFrames;
    qsizetype maxDecoded = 0;
    double maxDecodedMb = 0, heapGrowth = 0;
    for (auto _ : state) {
        shared::ChatWidget widget(options(&store));
        widget.resize(kPhone);
        paint(widget, frame);
        const size_t heapBefore = heapInUse();
        frames.clear();
        cpuFrames.clear();
        for (int i = 0; i < 1500; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = cpuMs();
            widget.scrollBy(-120);
            paint(widget, frame);
            cpuFrames.push_back(cpuMs() - c0);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            // The rest of a 60 Hz frame goes to the event loop, where decoded pictures land.
            QElapsedTimer rest;
            rest.start();
            while (rest.elapsed() < 16 - qint64(frames.back()))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
            maxDecoded = std::max(maxDecoded, widget.pictures().decodedCount());
            maxDecodedMb = std::max(maxDecodedMb, double(widget.pictures().decodedBytes()) / (1024 * 1024));
        }
        heapGrowth = double(heapInUse()) - double(heapBefore);
    }
    reportFrames(state, frames);
    note(state, "frame_cpu_ms", cpuFrames);
    state.counters["decoded_pictures_max"] = double(maxDecoded);
    state.counters["decoded_mb_max"] = maxDecodedMb;
    state.counters["heap_growth_kb"] = heapGrowth / 1024;
}
BENCHMARK(BM_ScrollWithPicturesLoading)->Unit(benchmark::kMillisecond)->Iterations(1);

// One keystroke (a letter typed at the end, then taken back) in the
// composer's field holding 5,000 characters with 50 links: the field, the
// rule that keeps links whole and the link display.
void BM_ComposerKeystroke(benchmark::State& state) {
    QString text;
    for (int i = 0; text.size() < 5000; ++i) {
        text += i % 2 == 0 && i / 2 < 50 ? QStringLiteral("see [link %1](https://x.test/%1) ").arg(i / 2)
                                         : QStringLiteral("plain words of the message %1 ").arg(i);
    }
    text.truncate(5000);
    shared::ComposerTextController controller;
    controller.setText(text);
    shared::ComposerTextField field(&controller, {});
    field.resize(700, 200);
    field.show();
    field.setFocus();
    int links = 0;
    for (const auto& span : controller.displaySpans()) links += span.kind == shared::ComposerSpan::Kind::link;
    std::vector<double> keys;
    for (auto _ : state) {
        for (const Qt::Key key : {Qt::Key_A, Qt::Key_Backspace}) {
            const auto t0 = std::chrono::steady_clock::now();
            QTest::keyClick(&field, key);
            keys.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(keys.begin(), keys.end());
    state.counters["links"] = links;
    state.counters["characters"] = double(controller.text().size());
    state.counters["keystroke_ms_p50"] = keys[keys.size() / 2];
    state.counters["keystroke_ms_worst"] = keys.back();
}
BENCHMARK(BM_ComposerKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
