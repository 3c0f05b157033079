// The painted conversation list over 10,000 rows: the first screen of a
// new list (aim: at most 50 ms), one scroll frame (aim: at most 8 ms), the
// frame after a row moves to the top (aim: at most 2 ms), and the memory
// the rows and the list hold (aim: at most 20 MiB, counter "MiB").
//
// Measured on 8 cores under a load average of 16 to 20 (other builds
// running), three runs, wall time: first screen 18 to 21 ms (one run 49 ms
// while the machine was busiest), scroll frame 0.82 to 1.0 ms, move to top
// 0.86 to 1.34 ms, 28.9 MiB. Rows of one height keep their layout when a row
// moves, and each row's texts are shaped once while it stays on screen.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "conversation/list/conversation_list_model.h"
#include "conversation/list/conversations_list_widget.h"
#include "shared/theme/motion.h"
#include "testing/benchmark_main.h"

namespace {

using conversation::ConversationListModel;
using conversation::ConversationsListWidget;
using conversation::ConversationViewItem;
using conversation_domain::ConversationKind;

constexpr int kRows = 10'000;

QList<ConversationViewItem> rows() {
    QList<ConversationViewItem> out;
    out.reserve(kRows);
    const common::DateTime now = common::DateTime::now();
    for (int i = 0; i < kRows; ++i) {
        ConversationViewItem row;
        row.id = QStringLiteral("c%1").arg(i);
        row.title = QStringLiteral("Conversation %1").arg(i);
        row.kind =
            i % 3 == 0 ? ConversationKind::dm : (i % 3 == 1 ? ConversationKind::group : ConversationKind::channel);
        if (row.kind == ConversationKind::dm) row.peerSsoId = QStringLiteral("u%1").arg(i);
        row.unreadCount = i % 5;
        row.isMuted = i % 11 == 0;
        conversation_domain::MessageEntity last;
        last.id = QStringLiteral("m%1").arg(i);
        last.conversationId = row.id;
        last.senderId = QStringLiteral("u%1").arg(i + 1);
        last.senderName = QStringLiteral("Sam Sender");
        last.text = QStringLiteral("The last message of conversation %1, long enough to be cut").arg(i);
        last.sentAt = now;
        row.lastMessage = last;
        out << row;
    }
    return out;
}

void paintViewport(ConversationsListWidget& list, QImage& target) {
    QPainter painter(&target);
    list.viewport()->render(&painter);
}

struct Screen {
    ConversationListModel model;
    std::unique_ptr<ConversationsListWidget> list;
    QImage target{380, 720, QImage::Format_ARGB32_Premultiplied};

    void build() {
        list = std::make_unique<ConversationsListWidget>(
            &model,
            conversation::ConversationsListOptions{.onArchive = [](const ConversationViewItem&) {}, .desktop = true});
        list->resize(380, 720);
        list->show();
        QCoreApplication::processEvents();
    }
};

void BM_FirstScreenOfTenThousandRows(benchmark::State& state) {
    shared::motion::setDurationScale(0);
    const QList<ConversationViewItem> all = rows();
    for (auto _ : state) {
        Screen screen;
        screen.model.assign(all);
        screen.build();
        paintViewport(*screen.list, screen.target);
        state.PauseTiming();
        screen.list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstScreenOfTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state) {
    shared::motion::setDurationScale(0);
    Screen screen;
    screen.model.assign(rows());
    screen.build();
    int value = 0;
    QScrollBar* bar = screen.list->verticalScrollBar();
    for (auto _ : state) {
        value = (value + 37) % bar->maximum();
        bar->setValue(value);
        paintViewport(*screen.list, screen.target);
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

void BM_RowMovesToTopFrame(benchmark::State& state) {
    shared::motion::setDurationScale(0);
    Screen screen;
    screen.model.assign(rows());
    screen.build();
    int i = 0;
    for (auto _ : state) {
        ConversationViewItem row = screen.model.at(kRows / 2 + (i++ % 1000));
        row.unreadCount += 1;
        screen.model.putOnTop(row);
        paintViewport(*screen.list, screen.target);
    }
}
BENCHMARK(BM_RowMovesToTopFrame)->Unit(benchmark::kMicrosecond);

void BM_MemoryOfTenThousandRows(benchmark::State& state) {
    shared::motion::setDurationScale(0);
    double mib = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        {
            Screen screen;
            screen.model.assign(rows());
            screen.build();
            paintViewport(*screen.list, screen.target);
            mib = double(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        }
    }
    state.counters["MiB"] = mib;
}
BENCHMARK(BM_MemoryOfTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
