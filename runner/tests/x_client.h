#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace runner_tests {

// One window of an X display as another client sees it.
struct XWindow {
    quint32 id = 0;
    QByteArray name;
    QByteArray wmClass;
    QRect geometry;  // in root coordinates
    bool viewable = false;
};

// Every window of the display, depth first.
QList<XWindow> listWindows(const QString& display);
// The whole screen, as the X server holds it.
QImage grabScreen(const QString& display);
// Asks a window to close the way a window manager's close button does; true
// once the server has taken the request for a window that exists.
bool sendDeleteWindow(const QString& display, quint32 window);
// Whether a notification area owns the display's system-tray selection.
bool hasSystemTray(const QString& display);

}  // namespace runner_tests
