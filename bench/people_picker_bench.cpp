// The colleague picker with 5,000 colleagues arriving in pages of 100:
// inserting one page into the shown list (aim: at most 2 ms), and one
// scroll frame of the full list painted offscreen (aim: at most 8 ms).
// Measured on the shared 8-core machine (load about 7, tests running beside
// it): a page inserted in 0.07 ms; a scroll frame 2.7 ms (2.1 ms of CPU).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "conversation_screens/pickers/colleague_picker_body.h"
#include "conversation_screens/pickers/colleague_picker_controller.h"
#include "testing/benchmark_main.h"

namespace {

using conversation::ColleaguePickerBody;
using conversation::ColleaguePickerController;
using conversation::ColleagueViewItem;

constexpr int kColleagues = 5'000;
constexpr int kPage = 100;

QList<ColleagueViewItem> page(int number) {
    QList<ColleagueViewItem> rows;
    rows.reserve(kPage);
    for (int i = number * kPage; i < (number + 1) * kPage; ++i)
        rows.append({QString::number(i), QStringLiteral("sso-%1").arg(i),
                     QStringLiteral("Colleague %1 Surname%2").arg(i).arg(i % 97),
                     QStringLiteral("Position number %1 of the studio").arg(i % 31), std::nullopt});
    return rows;
}

// A picker body on screen (offscreen) in the desktop dialog's size.
struct ShownPicker {
    ShownPicker() {
        ColleaguePickerBodyArgs args;
        args.controller = &controller;
        args.multiSelect = true;
        body = std::make_unique<ColleaguePickerBody>(args);
        body->resize(520, 680);
        body->show();
        QApplication::processEvents();
    }
    using ColleaguePickerBodyArgs = conversation::ColleaguePickerBodyArgs;
    ColleaguePickerController controller;
    std::unique_ptr<ColleaguePickerBody> body;
};

void BM_InsertPage(benchmark::State& state) {
    ShownPicker picker;
    QList<QList<ColleagueViewItem>> pages;
    for (int p = 0; p < kColleagues / kPage; ++p) pages << page(p);
    int next = 0;
    for (auto _ : state) {
        if (next == pages.size()) {
            state.PauseTiming();
            picker.controller._showPage({}, true);
            next = 0;
            state.ResumeTiming();
        }
        const int p = next++;
        picker.controller._showPage(pages[p], p == 0);
        // The list and its card take their new height; painting is the scroll frame's.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_InsertPage)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state) {
    ShownPicker picker;
    for (int p = 0; p < kColleagues / kPage; ++p) picker.controller._showPage(page(p), p == 0);
    QApplication::processEvents();
    QScrollBar* bar = picker.body->scrollArea()->verticalScrollBar();
    QImage frame(picker.body->size() * picker.body->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(picker.body->devicePixelRatio());
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 137) % std::max(1, bar->maximum()));
        QPainter painter(&frame);
        picker.body->render(&painter);
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
