// The forward sheet over 5,000 conversations: the sheet made, laid out and
// its first frame painted (aim: at most 50 ms), one scroll frame of its
// list (aim: at most 8 ms), and one keystroke of its search with the frame
// after it. The conversations are one painted list, so the sheet costs what
// its visible lines cost.
//
// Measured on 15 cores under a load of about 22, RelWithDebInfo: opening
// 6.1 ms, a scroll frame 1.1 ms (9 lines painted), a keystroke 1.5 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include "conversation_screens/sheets/forward_message_sheet.h"
#include "shared/theme/motion.h"
#include "sheets/sheet_frame.h"
#include "testing/benchmark_main.h"

namespace {

using conversation::ConversationViewItem;
using conversation::ForwardMessageSheet;

constexpr int kConversations = 5'000;

QList<ConversationViewItem> conversations() {
    QList<ConversationViewItem> out;
    out.reserve(kConversations);
    for (int i = 0; i < kConversations; ++i) {
        ConversationViewItem row;
        row.id = QStringLiteral("c%1").arg(i);
        row.title = QStringLiteral("Conversation %1 of the team").arg(i);
        row.kind = i % 2 ? conversation_domain::ConversationKind::group : conversation_domain::ConversationKind::dm;
        out << row;
    }
    return out;
}

QCoro::Task<bool> noSend(QStringList) { co_return false; }

std::unique_ptr<ForwardMessageSheet> openSheet(const QList<ConversationViewItem>& all) {
    auto sheet = std::make_unique<ForwardMessageSheet>(all, noSend);
    sheet->resize(460, 640);
    sheet->show();
    QCoreApplication::processEvents();
    return sheet;
}

void paintList(ForwardMessageSheet& sheet, QImage& target) {
    QPainter painter(&target);
    sheet.list()->viewport()->render(&painter);
}

void BM_OpenWith5000Conversations(benchmark::State& state) {
    shared::motion::setDurationScale(0);
    const QList<ConversationViewItem> all = conversations();
    QImage target(460, 640, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto sheet = openSheet(all);
        QPainter painter(&target);
        sheet->render(&painter);
        painter.end();
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
    state.counters["aim_ms"] = 50;
}
BENCHMARK(BM_OpenWith5000Conversations)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollFrame(benchmark::State& state) {
    shared::motion::setDurationScale(0);
    auto sheet = openSheet(conversations());
    QImage target(460, 640, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = sheet->list()->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + 97) % bar->maximum();
        bar->setValue(value);
        paintList(*sheet, target);
    }
    state.counters["painted_lines"] = sheet->list()->lastPaintedRows();
    state.counters["aim_ms"] = 8;
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchKeystroke(benchmark::State& state) {
    shared::motion::setDurationScale(0);
    auto sheet = openSheet(conversations());
    QImage target(460, 640, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        sheet->searchField()->setText((i++ % 2) ? QStringLiteral("team") : QStringLiteral("tea"));
        paintList(*sheet, target);
    }
    state.counters["aim_ms"] = 8;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
