#pragma once

#include <QObject>
#include <QSizeF>

namespace shared {

// The factors that turn design units into logical pixels for one main view.
// The design size is the view's size divided by 0.85 (390 x 844 while the
// view has no size); the height factor never uses less than 700 pixels of
// view height, so low windows keep readable heights.
struct ScaleFactors {
    qreal width = 0.85;
    qreal height = 0.85;

    static ScaleFactors forView(const QSizeF& viewSize);

    qreal w(qreal n) const { return n * width; }
    qreal h(qreal n) const { return n * height; }
    qreal sp(qreal n) const { return n * width; }
    qreal r(qreal n) const { return n * qMin(width, height); }

    bool operator==(const ScaleFactors&) const = default;
};

// The screen-size adapter: the application root tells it the main view's
// logical size; every scaled size reads its factors. Until a view size is
// given the factors are those of any view at least 700 pixels high (0.85).
class ScreenScale : public QObject {
    Q_OBJECT
public:
    static ScreenScale& instance();  // process-wide: all sizes follow the one main view

    void setViewSize(const QSizeF& viewSize);
    QSizeF viewSize() const { return m_viewSize; }
    const ScaleFactors& factors() const { return m_factors; }

signals:
    // Emitted when a new view size changes the factors; scaled layouts rebuild.
    void changed();

private:
    ScreenScale() = default;
    QSizeF m_viewSize;
    ScaleFactors m_factors;
};

// Design units scaled by the current view: units::h(40) is "40h".
namespace units {
inline qreal w(qreal n) { return ScreenScale::instance().factors().w(n); }
inline qreal h(qreal n) { return ScreenScale::instance().factors().h(n); }
inline qreal sp(qreal n) { return ScreenScale::instance().factors().sp(n); }
inline qreal r(qreal n) { return ScreenScale::instance().factors().r(n); }
}  // namespace units

}  // namespace shared
