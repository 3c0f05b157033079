// The painted conversation list over 10,000 rows: the first screen of a
// new list (aim: at most 50 ms), one scroll frame (aim: at most 8 ms), the
// frame after a row moves to the top (aim: at most 2 ms), and the memory
// the rows and the list hold (aim: at most 20 MiB, counter "MiB").
//
// Measured on 8 cores, three runs at a load average of 3 (other builds
// winding down), wall time: first screen 12.3 / 12.6 / 17.2 ms, scroll frame
// 0.79 / 0.81 / 1.05 ms, move to top 0.86 / 0.87 / 1.17 ms, 17.8 MiB each
// time. Under a load of 16 to 20 the same code gave 18 to 21 ms (once 49 ms),
// 0.8 to 1.0 ms and 0.9 to 1.3 ms. Before: 15 to 20 ms, 2.4 ms, 3.3 to 3.8 ms
// and 28.6 MiB. Rows of one height keep their layout when a row moves, the
// list holds its rows by pointer, each row's texts are shaped once while it
// stays on screen, and a message keeps its rare parts (poll, meeting, notes,
// forwarded source) behind pointers.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "conversation/list/conversation_list_model.h"
#include "conversation_screens/list/conversations_list_widget.h"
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
