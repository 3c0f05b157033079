// The desktop shell's first frame offscreen, every pane built (the rail,
// the office, the chat pane, the tasks and calendar pages, the CRM's home
// page and the empty places), against a bare window's first frame with one
// label: the shell stays within three times the bare window. The frame is
// timed from show() to the window's first paint; building the panes is not
// part of it (the program builds the hidden ones after its first frame), so
// the figure shows what the built but hidden panes cost the frame.
//
// Measured (8 cores, load about 15): a bare window 0.16-0.21 ms, the shell
// with every pane built 3.5 ms. Before the pane stack left hidden panes out
// of the layout, laying them out cost the frame another 14-23 ms.
//
// Now (8 cores, `uptime` load 3-6, five runs each): a bare window 0.14-0.17
// ms, the shell 2.0-3.6 ms (medians 2.9 and 3.3): 15 to 25 times, still not
// the three times aimed at. The hidden panes are kept out of the window's
// widget tree and their pending polish is dropped until they first show
// (that polish was 40 % of the frame: every new widget asks for it in the
// next turn of the event loop, the frame's), and the shell and the rail no
// longer use style sheets, which styled every widget inside. Of what is left
// (perf), about 40 % is filling the 1280 x 800 backing store, whose fresh
// pages are first touched in this frame (page faults alone 11 %; the bare
// window gets back the memory of its last round), 15 % painting the rail and
// the shell, 7 % polish of the shown widgets.
#include <benchmark/benchmark.h>

#include <chrono>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "presentation/shell/desktop_shell.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "testing/benchmark_main.h"

namespace {

using namespace presentation;

constexpr QSize kWindow(1280, 800);

// Counts the paint events a window gets.
class PaintCounter : public QObject {
public:
    int painted = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++painted;
        return false;
    }
};

// Shows the window and waits until the window system's first expose has
// painted it into its backing store, as a person's first frame is made.
void firstFrame(benchmark::State& state, QWidget& window) {
    window.resize(kWindow);
    PaintCounter counter;
    window.installEventFilter(&counter);
    const auto start = std::chrono::steady_clock::now();
    window.show();
    while (!counter.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    window.removeEventFilter(&counter);
}

void BM_BareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Quorvel")));
        firstFrame(state, window);
    }
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DesktopShellFirstFrameEveryPaneBuilt(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    // The office's data is not wired here: its pane is a label of the same place.
    WorkspaceSlots::officePane = [](QWidget* parent) { return new QLabel(QStringLiteral("office"), parent); };
    auto* users = shared::Controllers::put(std::make_unique<CurrentUserController>(), {}, true);
    QList<super_domain::ApplicationEntity> apps;
    qint64 id = 1;
    for (auto type : {common::ApplicationType::chat, common::ApplicationType::tms, common::ApplicationType::crm,
                      common::ApplicationType::squad})
        apps << super_domain::ApplicationEntity{id++, QStringLiteral("app"), QStringLiteral("token"), type};
    users->applications.assignAll(apps);
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* shell = new DesktopShell(true);
        layout->addWidget(shell);
        // Every pane built: the CRM pane on its first visit, the hidden ones after the first frame.
        shell->select(DesktopSection::crm);
        shell->select(DesktopSection::office);
        shell->buildHiddenPanes();
        firstFrame(state, window);
    }
    shared::Controllers::reset();
    WorkspaceSlots::officePane = nullptr;
}
BENCHMARK(BM_DesktopShellFirstFrameEveryPaneBuilt)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
