#pragma once

#include <QColor>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/app_router.h"
#include "testing/await.h"

namespace live_kit::testing {

// Where a test saves a screenshot named `name` for a person to look at.
inline QString screenshotPath(const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Gives `stage` the call window's dark background, for screenshots.
inline void paintDark(QWidget& stage) {
    QPalette palette = stage.palette();
    palette.setColor(QPalette::Window, QColor(0x0b, 0x14, 0x20));
    stage.setPalette(palette);
    stage.setAutoFillBackground(true);
}

// The desktop's windows: a real main window with its navigator, showing a
// home page, and a real window for each one opened.
inline std::shared_ptr<FakeMultiWindow> openDesktopWindows() {
    shared::DesktopWindows::resetForTests();
    auto windows = std::make_shared<FakeMultiWindow>();
    shared::DesktopWindows::setSystem(windows);
    auto* main = windows->window(0);
    shared::DesktopWindows::mainNavigatorKey()->navigator = main->navigator;
    main->navigator->push(shared::AppRouter::pageRoute(new QLabel(QStringLiteral("home")), {"/", {}}));
    shared::AppRouter::setNavigator(main->navigator);
    return windows;
}

inline void closeDesktopWindows(std::shared_ptr<FakeMultiWindow>& windows) {
    windows.reset();
    shared::DesktopWindows::resetForTests();
    shared::AppRouter::setNavigator(nullptr);
    testing_support::flushEvents();
}

}  // namespace live_kit::testing
