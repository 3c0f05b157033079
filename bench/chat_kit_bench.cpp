// The painted chat list over a conversation of 100,000 messages (markdown,
// mentions, groups, pictures, files, system rows, reactions), phone layout:
// - first screen: the list made, laid out and painted (aim: at most 50 ms);
// - scrolling the whole history a screen at a time: each frame scrolled and
//   painted (aim: worst and 99th percentile at most 8 ms), with the layouts
//   cached and the heap grown by the scroll (they follow the rows shown, not
//   the history);
// - one new row: inserted at the end and painted (aim: at most 1 ms);
// - scrolling 120 px a frame with a picture or a file every fifth row while
//   the pictures load (aim: each frame at most 8 ms), with the decoded
//   pictures held (only those on screen);
// - one keystroke in a composer text of 5,000 characters with 50 links (aim:
//   at most 2 ms).
//
// Measured on the shared 8-core build machine (load about 6), offscreen,
// 420 x 860, each frame rendered into an image: first screen 6.6 ms with 11
// layouts; scrolling 10,219 frames of 800 px (each a screen of rows never
// laid out) p50 5.3 ms, p99 11.4 ms, worst 20.3 ms, at most 95 layouts cached
// and 0.77 MB of heap grown over the whole history; one new row 0.36 ms to
// insert and lay out, 8 ms to repaint the screen around it.
// With pictures, the same machine busier (about 1.4 times as much wall as CPU
// time): 1,500 frames p50 3.8 ms, p99 21.4 ms, worst 50.6 ms (the list
// without pictures, in the same run: p50 4.2 ms, p99 20.7 ms), at most 2
// decoded pictures held, 0.36 MB, 0.55 MB of heap grown. A keystroke: p50
// 4.4 ms, worst 8.8 ms (the field alone, without the link display, p50 2.2 ms:
// the text edit lays its 5,000-character paragraph out again on each key).
#include <malloc.h>

#include <algorithm>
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

// The count, median, 99th percentile and worst of frame times in ms.
void reportFrames(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["frame_ms_p50"] = frames[frames.size() / 2];
    state.counters["frame_ms_p99"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["frame_ms_worst"] = frames.back();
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
    std::vector<double> frames;
    qsizetype maxCached = 0;
    double heapGrowth = 0;
    for (auto _ : state) {
        shared::ChatWidget widget(options(&store));
        widget.resize(kPhone);
        paint(widget, frame);
        const size_t heapBefore = heapInUse();
        frames.clear();
        // From the newest row up to the oldest, a screen at a time.
        for (int i = 0; i < kMessages; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            widget.scrollBy(-800);
            paint(widget, frame);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            maxCached = std::max(maxCached, widget.cachedLayouts());
            if (widget.visibleRowIds().value(0) == store.rows().first().id) break;
        }
        heapGrowth = double(heapInUse()) - double(heapBefore);
    }
    reportFrames(state, frames);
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
    std::vector<double> frames;
    qsizetype maxDecoded = 0;
    double maxDecodedMb = 0, heapGrowth = 0;
    for (auto _ : state) {
        shared::ChatWidget widget(options(&store));
        widget.resize(kPhone);
        paint(widget, frame);
        const size_t heapBefore = heapInUse();
        frames.clear();
        for (int i = 0; i < 1500; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            widget.scrollBy(-120);
            paint(widget, frame);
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
