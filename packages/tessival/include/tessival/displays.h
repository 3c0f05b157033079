#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "tessival/flat_api.h"

namespace tessival {

// One display as the plug-in describes it.
struct Display {
    QString id;
    QSizeF size;
    std::optional<QPointF> visiblePosition;
    std::optional<QSizeF> visibleSize;
    std::optional<QRectF> physicalBounds;
    std::optional<double> physicalWidthMm;
    std::optional<double> physicalHeightMm;

    // The work area's origin with the display's full size.
    QRectF logicalBounds() const;
    // Throws std::runtime_error on a value of the wrong kind.
    static Display fromJson(const QByteArray& json);
};

// Chooses the display under the cursor, else the primary one.
class DisplayMatcher {
public:
    static Display pick(const QList<Display>& displays, const Display& primary, QPointF logical, QPointF physical);
    static double scoreOf(const Display& display, QPointF logical, QPointF physical);
    static double nearness(const QRectF& rect, QPointF point, double weight);
};

// The plug-in's display functions as records; each throws std::runtime_error
// when the plug-in gives no answer.
class ScreenRetriever {
public:
    explicit ScreenRetriever(const FlatApi& api) : m_api(api) {}
    QList<Display> getAllDisplays() const;
    Display getPrimaryDisplay() const;
    QPointF getCursorScreenPoint(double devicePixelRatio) const;
    QPointF getCursorPhysicalPoint() const;

private:
    QByteArray readJson() const;
    const FlatApi& m_api;
};

// Places windows at the centre of the work area of the display under the cursor.
class WindowPositionCalculator {
public:
    using DisplayProvider = std::function<Display()>;
    explicit WindowPositionCalculator(DisplayProvider provider) : m_provider(std::move(provider)) {}
    // Asks the plug-in on every call; `api` is copied, so it may go first.
    static WindowPositionCalculator forScreens(const FlatApi& api, std::function<double()> devicePixelRatio);
    QPointF calcWindowPosition(QSizeF size) const;

private:
    DisplayProvider m_provider;
};

}  // namespace tessival
