// The screen source dialog's live thumbnails: what one refresh costs the UI
// thread with 30 windows on the desktop, each of which changed since the
// last one (aim: at most 2 ms). The windows live on a private Xvfb; the
// capturer reads, scales and compares them on a worker, the dialog decodes
// a refresh's thumbnails in one job into opaque pictures of the painted size,
// and the UI thread hands them over and paints. The figure is the UI thread's
// own CPU time (not the clock's) from asking for the refresh until the loop
// would sleep with every tile holding its new picture and the frame painted;
// the wait looks only when the loop is about to sleep, adding no wake-ups.
//
// Measured (8 cores, `uptime` load 7.3-7.9, five runs): 0.99-1.28 ms of the
// UI thread per refresh, within the aim; 128-153 ms of the clock.
//
// History, in short: 18.6 ms while each changed source re-styled the tabs and
// laid out every tile; 5.2-9.3 ms after that, but those figures held the
// bench's own wait, which polled every 5 ms and copied the source list each
// time (the same code measured 8.0-10.9 ms with it and 5.4-5.7 ms without, at
// load 5.5). A profile with DWARF call graphs then showed that the memmove of
// the earlier profile ran on the capturer's workers (XGetImage's reads) and
// in Xvfb, not on the UI thread. What the UI thread did spend went to: one
// hand-over and one thread-pool start per thumbnail; a whole-tile repaint per
// new picture, with the scroll area and the dialog painted beneath it, and
// premultiplied pictures and large fills that the raster engine split over
// its thread pool and waited for; and freeing the replaced pictures and thumbnails, whose
// memory came from a worker's malloc arena and was trimmed (madvise) from the
// UI thread, the kernel time of the earlier profile. Now one job decodes a
// refresh's pictures, tiles are opaque and repaint only the picture (a plain
// copy of an RGB32 picture), and what they replace is freed in the next job.
// About half of what is left is the event loop's wake-ups (the capturer's
// answer, the posted refresh, the decoded pictures, the frame); the rest is
// copying the visible pictures into the backing store, sending the 30
// notifications and the refresh's bookkeeping.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include "desktop/x11_desktop_capturer.h"
#include "live_kit/calls/widgets/screen_source_dialog.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/xvfb.h"

// Xlib last: its macros clash with Qt's headers.
#include <X11/Xlib.h>

namespace {

using live_kit::DesktopSourceKind;

constexpr int kWindows = 30;

// The middle of a tile's picture has `rgb`.
bool shows(const live_kit::ScreenSourceTile& tile, QRgb rgb) {
    const QImage& p = tile.picture();
    return !p.isNull() && (p.pixel(p.width() / 2, p.height() / 2) & 0xFFFFFF) == (rgb & 0xFFFFFF);
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void BM_ThumbnailRefreshWith30Windows(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    testing_support::XvfbServer xvfb;
    if (!xvfb.start(1920, 1080)) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    XInitThreads();
    Display* display = XOpenDisplay(xvfb.display().toLocal8Bit().constData());
    QList<Window> windows;
    for (int i = 0; i < kWindows; ++i) {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), (i % 6) * 310, (i / 6) * 210, 300,
                                             200, 0, 0, 0x204060);
        XStoreName(display, w, QStringLiteral("Window %1").arg(i).toLatin1().constData());
        XMapWindow(display, w);
        windows << w;
    }
    XSync(display, False);

    live_kit::rtc::X11DesktopCapturer capturer(xvfb.display());
    live_kit::ScreenSourceDialog dialog(capturer);
    dialog.resize(live_kit::ScreenSourceDialog::kWidth, 640);
    dialog.show();
    const QList<DesktopSourceKind> both{DesktopSourceKind::Screen, DesktopSourceKind::Window};
    testing_support::processEventsUntil([&] {
        capturer.updateSources(both);
        return dialog.ofType(DesktopSourceKind::Window).size() == kWindows;
    });
    if (auto* tab = dialog.findChild<QPushButton*>(QStringLiteral("screenSourceWindowsTab"))) tab->click();

    // Every window's tile shows `rgb`.
    const auto allShow = [&](QRgb rgb) {
        const auto sources = dialog.ofType(DesktopSourceKind::Window);
        if (sources.size() != kWindows) return false;
        for (const auto& source : sources) {
            const live_kit::ScreenSourceTile* tile = dialog.tileOf(source.id);
            if (!tile || !shows(*tile, rgb)) return false;
        }
        return true;
    };
    QList<live_kit::ScreenSourceTile*> tiles;
    for (const auto& source : dialog.ofType(DesktopSourceKind::Window)) tiles << dialog.tileOf(source.id);
    // The tab's first pictures and frame are not part of a refresh.
    testing_support::processEventsUntil([&] { return allShow(0x204060) && !capturer.updating(); });
    QCoreApplication::processEvents();

    double cpuMs = 0;
    double clockMs = 0;
    int refreshes = 0;
    unsigned long colour = 0x204060;
    for (auto _ : state) {
        // Every window changes, so every thumbnail is new.
        colour = (colour + 0x0A1408) & 0xFFFFFF;
        for (Window w : windows) {
            XSetWindowBackground(display, w, colour);
            XClearWindow(display, w);
        }
        XSync(display, False);
        QElapsedTimer clock;
        clock.start();
        const double before = threadCpuMs();
        capturer.updateSources(both);
        // Looks whenever the UI thread is about to sleep, with nothing left
        // to do (the frame the new pictures asked for is painted by then), so
        // that the wait adds no wake-ups of its own.
        QEventLoop wait;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &wait, [&] {
            if (std::all_of(tiles.begin(), tiles.end(), [&](auto* tile) { return shows(*tile, QRgb(colour)); }))
                wait.quit();
        });
        QTimer::singleShot(10'000, &wait, &QEventLoop::quit);
        wait.exec();
        const double spent = threadCpuMs() - before;
        if (!allShow(QRgb(colour))) {
            state.SkipWithError("the thumbnails did not follow the windows");
            break;
        }
        state.SetIterationTime(spent / 1e3);
        cpuMs += spent;
        clockMs += clock.elapsed();
        ++refreshes;
    }
    if (refreshes) {
        state.counters["ui_cpu_ms"] = cpuMs / refreshes;
        state.counters["clock_ms"] = clockMs / refreshes;
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_ThumbnailRefreshWith30Windows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
