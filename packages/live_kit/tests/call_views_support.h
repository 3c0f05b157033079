#pragma once

#include <QColor>
#include <QDir>
#include <QPalette>
#include <QString>
#include <QWidget>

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

}  // namespace live_kit::testing
