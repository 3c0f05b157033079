#include "displays.h"

#include <cmath>
#include <cstdio>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "flat_state.h"

namespace tessival {

int g_lastDisplayCount = -1;

namespace {
const QList<MonitorRecord>* g_testMonitors = nullptr;

double nearest(double v) { return std::round(v); }  // halves away from zero

QByteArray escaped(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

double scaleOf(const MonitorRecord& m) {
    const double s = m.dpi / 96.0;
    return s > 0 ? s : 1.0;
}
}  // namespace

QByteArray FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return QByteArray(buffer);
}

DisplayDescription DescribeDisplay(const MonitorRecord& r) {
    DisplayDescription d;
    d.dpi = r.dpi;
    d.scaleFactor = r.dpi / 96.0;
    const double s = d.scaleFactor;
    d.physX = r.monitor.x();
    d.physY = r.monitor.y();
    d.physWidth = r.monitor.width();
    d.physHeight = r.monitor.height();
    d.workX = r.work.x();
    d.workY = r.work.y();
    d.workWidth = r.work.width();
    d.workHeight = r.work.height();
    d.visibleX = nearest(r.work.x() / s);
    d.visibleY = nearest(r.work.y() / s);
    d.visibleWidth = nearest(r.work.width() / s);
    d.visibleHeight = nearest(r.work.height() / s);
    d.width = nearest(r.monitor.width() / s);
    d.height = nearest(r.monitor.height() / s);
    if (r.widthMm > 0) d.widthMm = r.widthMm;
    if (r.heightMm > 0) d.heightMm = r.heightMm;
    d.name = r.name;
    d.id = r.id;
    return d;
}

QByteArray DisplayJson(const DisplayDescription& d) {
    const auto n = FormatNumber;
    QByteArray out;
    out += "{\"id\":\"" + escaped(d.id) + "\",\"name\":\"" + escaped(d.name) + "\"";
    out += ",\"size\":{\"width\":" + n(d.width) + ",\"height\":" + n(d.height) + "}";
    out += ",\"visiblePosition\":{\"dx\":" + n(d.visibleX) + ",\"dy\":" + n(d.visibleY) + "}";
    out += ",\"visibleSize\":{\"width\":" + n(d.visibleWidth) + ",\"height\":" + n(d.visibleHeight) + "}";
    out += ",\"scaleFactor\":" + n(d.scaleFactor) + ",\"dpi\":" + n(d.dpi);
    out += ",\"physicalBounds\":{\"x\":" + n(d.physX) + ",\"y\":" + n(d.physY) + ",\"width\":" + n(d.physWidth) +
           ",\"height\":" + n(d.physHeight) + "}";
    out += ",\"physicalWorkArea\":{\"x\":" + n(d.workX) + ",\"y\":" + n(d.workY) + ",\"width\":" + n(d.workWidth) +
           ",\"height\":" + n(d.workHeight) + "}";
    if (d.widthMm > 0 && d.heightMm > 0) {
        out += ",\"physicalWidthMm\":" + n(d.widthMm) + ",\"physicalHeightMm\":" + n(d.heightMm);
    }
    out += "}";
    return out;
}

QByteArray DisplayListJson(const QList<DisplayDescription>& displays) {
    QByteArray out = "[";
    for (qsizetype i = 0; i < displays.size(); ++i) {
        if (i > 0) out += ",";
        out += DisplayJson(displays[i]);
    }
    return out + "]";
}

QVariantMap DisplayMap(const DisplayDescription& d) {
    auto rect = [](double x, double y, double w, double h) {
        return QVariantMap{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
    };
    QVariantMap map{
        {"id", QString::fromUtf8(d.id)},
        {"name", QString::fromUtf8(d.name)},
        {"size", QVariantMap{{"width", d.width}, {"height", d.height}}},
        {"visiblePosition", QVariantMap{{"dx", d.visibleX}, {"dy", d.visibleY}}},
        {"visibleSize", QVariantMap{{"width", d.visibleWidth}, {"height", d.visibleHeight}}},
        {"scaleFactor", d.scaleFactor},
        {"dpi", d.dpi},
        {"physicalBounds", rect(d.physX, d.physY, d.physWidth, d.physHeight)},
        {"physicalWorkArea", rect(d.workX, d.workY, d.workWidth, d.workHeight)},
    };
    if (d.widthMm > 0 && d.heightMm > 0) {
        map.insert("physicalWidthMm", d.widthMm);
        map.insert("physicalHeightMm", d.heightMm);
    }
    return map;
}

void SetMonitorsForTesting(const QList<MonitorRecord>* monitors) { g_testMonitors = monitors; }

QList<MonitorRecord> EnumerateMonitors() {
    if (g_testMonitors) return *g_testMonitors;
    QList<MonitorRecord> records;
    int index = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
        auto physical = [ratio](const QRect& r) {
            return QRect(int(r.x() * ratio), int(r.y() * ratio), int(r.width() * ratio), int(r.height() * ratio));
        };
        MonitorRecord r;
        r.monitor = physical(screen->geometry());
        r.work = physical(screen->availableGeometry());
        r.dpi = 96.0 * ratio;
        r.widthMm = screen->physicalSize().width();
        r.heightMm = screen->physicalSize().height();
        r.name = screen->name().toUtf8();
        const QString id = QStringList{screen->manufacturer(), screen->model(), screen->serialNumber()}
                               .join(QLatin1Char(' '))
                               .trimmed();
        r.id = id.toUtf8();
        r.index = index++;
        records.push_back(r);
    }
    return records;
}

int CountDisplays() { return int(EnumerateMonitors().size()); }

double WindowScale(const QWidget* window) {
    if (!window) return 1.0;
    double ratio = 0;
    if (const QWindow* handle = window->windowHandle()) ratio = handle->devicePixelRatio();
    if (ratio <= 0 && window->screen()) ratio = window->screen()->devicePixelRatio();
    return ratio > 0 ? ratio : 1.0;
}

double DisplayScaleForRect(double x, double y, double width, double height) {
    const QList<MonitorRecord> monitors = EnumerateMonitors();
    if (monitors.isEmpty()) return 1.0;
    double bestScore = -1;
    double bestDiagonal = -1;
    double result = scaleOf(monitors.first());
    auto overlap = [](double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
        const double w = std::min(ax + aw, bx + bw) - std::max(ax, bx);
        const double h = std::min(ay + ah, by + bh) - std::max(ay, by);
        return (w > 0 && h > 0) ? w * h : 0.0;
    };
    for (const MonitorRecord& m : monitors) {
        const double s = scaleOf(m);
        const double l = m.monitor.x(), t = m.monitor.y(), w = m.monitor.width(), h = m.monitor.height();
        const double logical = overlap(l / s, t / s, w / s, h / s, x, y, width, height);
        const double physical = overlap(x * s, y * s, width * s, height * s, l, t, w, h);
        const double score = physical + logical;
        const double diagonal =
            (m.widthMm > 0 && m.heightMm > 0) ? std::hypot(m.widthMm, m.heightMm) : std::hypot(w, h);
        if (score > bestScore || (score == bestScore && diagonal > bestDiagonal)) {
            result = s;
            bestScore = score;
            bestDiagonal = diagonal;
        }
    }
    return result > 0 ? result : 1.0;
}

QRectF DisplayWorkAreaForRect(double x, double y, double width, double height, bool* found) {
    const QList<MonitorRecord> monitors = EnumerateMonitors();
    bool haveBest = false;
    double bestArea = 0;
    QRectF best(0, 0, 2560, 1440);
    for (const MonitorRecord& m : monitors) {
        const double s = scaleOf(m);
        const double L = m.work.x() / s, T = m.work.y() / s, W = m.work.width() / s, H = m.work.height() / s;
        double area = 0;
        const double ox = std::min(L + W, x + width) - std::max(L, x);
        if (ox > 0) {
            const double oy = std::min(T + H, y + height) - std::max(T, y);
            area = oy > 0 ? ox * oy : 0;
        }
        if (!haveBest || area >= bestArea) {
            haveBest = true;
            bestArea = area;
            best = QRectF(L, T, W, H);
        }
    }
    if (found) *found = haveBest;
    return best;
}

void CheckDisplayCount() {
    const int n = CountDisplays();
    if (g_lastDisplayCount >= 0 && g_lastDisplayCount != n) {
        if (TslScreenEventCallback callback = flat::screenCallback()) {
            callback(n > g_lastDisplayCount ? "display-added" : "display-removed");
        }
    }
    g_lastDisplayCount = n;
}

}  // namespace tessival
