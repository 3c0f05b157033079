// The desktop shell's first frame offscreen, every pane built (the rail,
// the office, the chat pane, the tasks and calendar pages, the CRM's home
// page and the empty places), against a bare window's first frame with one
// label: the shell stays within three times the bare window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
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

void firstFrame(QWidget& window) {
    window.resize(kWindow);
    window.show();
    QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
    window.render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
}

void BM_BareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Quorvel")));
        firstFrame(window);
    }
}
BENCHMARK(BM_BareWindowFirstFrame)->Unit(benchmark::kMillisecond);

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
        firstFrame(window);
    }
    shared::Controllers::reset();
    WorkspaceSlots::officePane = nullptr;
}
BENCHMARK(BM_DesktopShellFirstFrameEveryPaneBuilt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
