#pragma once

#include <QDir>
#include <QTest>
#include <QWidget>

#include "live_kit/calls/widgets/screen_source_dialog.h"
#include "testing/await.h"

namespace live_kit {

// The screen source dialog over a window of its own, as a call opens it.
struct ScreenSourceDialogHost {
    ScreenSourceDialogHost() { host.resize(1000, 760); }

    // Shows the window and opens the dialog on `capturer`; false unless the
    // dialog has loaded the sources.
    bool open(IDesktopCapturer& capturer) {
        host.show();
        if (!QTest::qWaitForWindowExposed(&host)) return false;
        picking.emplace(pickScreenSource(&host, capturer));
        dialog = host.findChild<ScreenSourceDialog*>();
        return dialog &&
               testing_support::processEventsUntil([&] { return !dialog->loading(); }, std::chrono::seconds(10));
    }
    // What the dialog ended with.
    std::optional<QString> result() { return testing_support::await(std::move(*picking), std::chrono::seconds(5)); }
    // Saves the window as `name` where the screen tests' pictures go.
    bool saveScreenshot(const QString& name) {
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
        QDir().mkpath(folder);
        return host.grab().save(folder + QLatin1Char('/') + name);
    }

    QWidget host;
    std::optional<QCoro::Task<std::optional<QString>>> picking;
    ScreenSourceDialog* dialog = nullptr;
};

}  // namespace live_kit
