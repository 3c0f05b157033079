#pragma once

#include <QDir>
#include <QWidget>

// Saves a picture of `widget` under $QUORVEL_SCREENSHOTS (when set) for a person to look at.
inline void saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}
