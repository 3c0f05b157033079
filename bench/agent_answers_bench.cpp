// An agent chat of 2,000 answers with tables and code blocks (and the
// person's short questions between them) in the painted chat list:
// - scrolling the whole chat 240 px a frame, phone layout: each frame
//   scrolled and painted (aim: at most 8 ms), the rest of a 60 Hz frame left
//   to the event loop, where the list lays out the rows ahead; every answer's
//   markdown is laid out once on the way (at most once per row and width);
// - the window made wider and back: each row on screen is laid out once per
//   width;
// - a typing row at the end growing 50 times a second: each step lays out
//   that row alone (builds per step 1) and repaints the screen.
// Frames are timed by the clock and by the thread's CPU time: on the shared
// machine other processes take the core now and then, which only the clock
// counts.
//
// Measured on the shared 8-core machine (load about 7, tests running beside
// it), offscreen, 420 x 860: scrolling 4,198 frames by CPU time p50 2.1 ms,
// p99 4.3 ms, worst 6.2 ms (by the clock p50 2.1 ms, p99 7.3 ms, worst
// 29 ms, the core taken), each answer laid out once per width; the window
// made 700 wide and back 5.5 ms a frame (worst 7.5 ms), each row on screen
// laid out once; a typing step 2.6 ms (worst 3.3 ms) with no other row laid
// out. Before the store told a row's own growth from a change of its
// standing, each step laid out the answer above it again.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPainter>

#include "conversation_screens/widgets/chat_row_builders.h"
#include "conversation_screens/widgets/meeting_cards.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_widget.h"
#include "testing/benchmark_main.h"

namespace {

using conversation::AgentChatRow;
using conversation::AgentRowKind;
using shared::ChatRow;

constexpr int kAnswers = 2'000;
const QSize kPhone(420, 860);

QString answerText(int i) {
    return QStringLiteral(
               "## Plan %1\n\n"
               "Here is what the team **agreed** on, with the figures from [the sheet](https://x.test/%1):\n\n"
               "| Step | Owner | Due | Status |\n"
               "|------|-------|-----|--------|\n"
               "| Draft | Ana | Mon | done |\n"
               "| Review | Lee | Wed | open |\n"
               "| Ship %1 | Dana | Fri | _late_ |\n\n"
               "The call to make:\n\n"
               "```cpp\n"
               "auto plan = planner.load(%1);\n"
               "for (const auto& step : plan.steps())\n"
               "    notify(step.owner(), step.due());\n"
               "```\n\n"
               "- keep `review` short\n"
               "- ask before shipping\n")
        .arg(i);
}

QList<ChatRow> agentChat() {
    QList<ChatRow> rows;
    rows.reserve(2 * kAnswers);
    const auto start = common::DateTime::now().addSeconds(-120LL * kAnswers);
    for (int i = 0; i < kAnswers; ++i) {
        const auto at = start.addSeconds(120LL * i);
        rows << ChatRow::textRow(QStringLiteral("q%1").arg(i), QStringLiteral("me"), at,
                                 QStringLiteral("What is the plan for step %1?").arg(i));
        rows << AgentChatRow::row(QStringLiteral("a%1").arg(i), AgentRowKind::answer, at.addSeconds(30), answerText(i));
    }
    return rows;
}

// The list as an agent chat shows it, counting the rows its builder lays out.
struct AgentChat {
    shared::ChatRowStore store;
    conversation::ChatCardStates states{conversation::MeetingCardServices{}, [](const QString&) {}};
    QHash<QString, int> builds;                  // layouts made per row
    QHash<std::pair<QString, int>, int> widths;  // per row and width
    std::unique_ptr<shared::ChatWidget> widget;

    explicit AgentChat(QList<ChatRow> rows) {
        store.setRows(std::move(rows));
        shared::ChatWidget::Options o;
        o.rowStore = &store;
        o.currentUserId = QStringLiteral("me");
        o.customRowBuilder = [this](const ChatRow& row, qreal width) -> std::optional<shared::ChatElement> {
            ++builds[row.id];
            ++widths[{row.id, qRound(width)}];
            const auto& all = store.rows();
            const qsizetype at = store.indexOf(row.id);
            conversation::AgentRowContext context;
            context.face.name = QStringLiteral("Planner");
            context.previous = at > 0 ? &all[at - 1] : nullptr;
            context.next = at >= 0 && at + 1 < all.size() ? &all[at + 1] : nullptr;
            context.states = &states;
            return conversation::agentRowElement(row, context, width);
        };
        widget = std::make_unique<shared::ChatWidget>(std::move(o));
        widget->resize(kPhone);
    }

    int mostBuildsOfARowAtOneWidth() const {
        int most = 0;
        for (const int n : widths) most = std::max(most, n);
        return most;
    }
};

void paint(QWidget& widget, QImage& frame) {
    QPainter painter(&frame);
    widget.render(&painter);
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The median, 99th percentile and worst of a run of values.
void note(benchmark::State& state, const std::string& name, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    state.counters[name + "_p50"] = values[values.size() / 2];
    state.counters[name + "_p99"] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    state.counters[name + "_worst"] = values.back();
}

void BM_ScrollAgentAnswers(benchmark::State& state) {
    const QList<ChatRow> rows = agentChat();
    QImage frame(kPhone, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames, cpuFrames;
    int mostBuilds = 0;
    for (auto _ : state) {
        AgentChat chat(rows);
        paint(*chat.widget, frame);
        frames.clear();
        cpuFrames.clear();
        // From the newest answer up to the first question.
        while (chat.widget->visibleRowIds().value(0) != rows.first().id) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = cpuMs();
            chat.widget->scrollBy(-240);
            paint(*chat.widget, frame);
            cpuFrames.push_back(cpuMs() - c0);
            frames.push_back(since(t0));
            QElapsedTimer idle;
            idle.start();
            while (chat.widget->prefetching() && idle.elapsed() < 8) QCoreApplication::processEvents();
        }
        mostBuilds = chat.mostBuildsOfARowAtOneWidth();
    }
    state.counters["frames"] = double(frames.size());
    note(state, "frame_ms", frames);
    note(state, "frame_cpu_ms", cpuFrames);
    state.counters["builds_per_row_and_width_max"] = mostBuilds;
}
BENCHMARK(BM_ScrollAgentAnswers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WidthChange(benchmark::State& state) {
    AgentChat chat(agentChat());
    QImage frame(QSize(700, kPhone.height()), QImage::Format_ARGB32_Premultiplied);
    paint(*chat.widget, frame);
    std::vector<double> frames;
    int mostBuilds = 0;
    for (auto _ : state) {
        for (const int width : {700, kPhone.width()}) {
            chat.widths.clear();
            const auto t0 = std::chrono::steady_clock::now();
            chat.widget->resize(width, kPhone.height());
            paint(*chat.widget, frame);
            frames.push_back(since(t0));
            mostBuilds = std::max(mostBuilds, chat.mostBuildsOfARowAtOneWidth());
        }
    }
    note(state, "frame_ms", frames);
    state.counters["builds_per_row_per_width_max"] = mostBuilds;
}
BENCHMARK(BM_WidthChange)->Unit(benchmark::kMillisecond);

void BM_TypingRowGrowing(benchmark::State& state) {
    QList<ChatRow> rows = agentChat();
    const auto now = common::DateTime::now();
    rows << AgentChatRow::row(QStringLiteral("typing"), AgentRowKind::typing, now, QStringLiteral("Reading the plan"));
    AgentChat chat(rows);
    QImage frame(kPhone, QImage::Format_ARGB32_Premultiplied);
    paint(*chat.widget, frame);
    std::vector<double> steps;
    int mostBuildsPerStep = 0, otherRowsBuilt = 0;
    QString narration = QStringLiteral("Reading the plan");
    for (auto _ : state) {
        const ChatRow old = chat.store.rows().last();
        narration += QStringLiteral("\nChecking step %1 of the sheet").arg(steps.size());
        chat.builds.clear();
        const auto t0 = std::chrono::steady_clock::now();
        chat.store.updateRowContent(old, AgentChatRow::row(old.id, AgentRowKind::typing, now, narration));
        paint(*chat.widget, frame);
        steps.push_back(since(t0));
        mostBuildsPerStep = std::max(mostBuildsPerStep, chat.builds.value(old.id));
        otherRowsBuilt += int(chat.builds.size()) - (chat.builds.contains(old.id) ? 1 : 0);
        // 50 steps a second: the rest of the 20 ms goes to the event loop.
        QElapsedTimer rest;
        rest.start();
        while (rest.elapsed() < 20 - qint64(steps.back())) QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
    }
    note(state, "step_ms", steps);
    state.counters["typing_builds_per_step_max"] = mostBuildsPerStep;
    state.counters["other_rows_built"] = otherRowsBuilt;
}
BENCHMARK(BM_TypingRowGrowing)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
