#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace tessival {

// One monitor as the system reports it, in physical pixels of the virtual screen.
struct MonitorRecord {
    QRect monitor;  // left, top, width, height
    QRect work;
    double dpi = 96;
    double widthMm = 0;
    double heightMm = 0;
    QByteArray name;
    QByteArray id;
    int index = 0;
};

// One display as the application sees it.
struct DisplayDescription {
    QByteArray id;
    QByteArray name;
    double width = 0, height = 0;
    double visibleX = 0, visibleY = 0;
    double visibleWidth = 0, visibleHeight = 0;
    double scaleFactor = 1.0;
    double dpi = 96;
    double physX = 0, physY = 0, physWidth = 0, physHeight = 0;
    double workX = 0, workY = 0, workWidth = 0, workHeight = 0;
    double widthMm = 0, heightMm = 0;
};

DisplayDescription DescribeDisplay(const MonitorRecord& record);
QByteArray DisplayJson(const DisplayDescription& display);
QByteArray DisplayListJson(const QList<DisplayDescription>& displays);
QVariantMap DisplayMap(const DisplayDescription& display);
// A number in the general notation with 6 significant digits.
QByteArray FormatNumber(double value);

// The monitors of the system (QScreen), in Qt's order; a test may set its own.
QList<MonitorRecord> EnumerateMonitors();
void SetMonitorsForTesting(const QList<MonitorRecord>* monitors);
int CountDisplays();
// The scale (dpi / 96) of a window's display; 1 for no window.
double WindowScale(const QWidget* window);
double DisplayScaleForRect(double x, double y, double width, double height);
// The logical work area of the display that holds the logical rectangle, and
// whether any monitor could be read.
QRectF DisplayWorkAreaForRect(double x, double y, double width, double height, bool* found = nullptr);
// Reports "display-added" or "display-removed" to the display callback when
// the count changed since the last check.
void CheckDisplayCount();
extern int g_lastDisplayCount;

}  // namespace tessival
