/*
 * Turns the view's size into width and height factors against a design size and keeps the latest
 * pair, announcing changed() only when a factor moves.
 */
#include "shared/theme/screen_scale.h"

namespace shared {

namespace {
constexpr qreal kDesignFraction = 0.85;
constexpr qreal kMinimumHeight = 700;
const QSizeF kDefaultDesignSize(390, 844);
}  // namespace

ScaleFactors ScaleFactors::forView(const QSizeF& viewSize) {
    // A non-empty view divided by 0.85 is its own design, so 1000 x 800 gives 0.85 twice; at
    // height 600 the 700 floor lifts the height factor to about 0.99.
    const QSizeF design = viewSize.isEmpty() ? kDefaultDesignSize : viewSize / kDesignFraction;
    ScaleFactors factors;
    factors.width = qMax<qreal>(viewSize.width(), 0) / design.width();
    factors.height = qMax(viewSize.height(), kMinimumHeight) / design.height();
    return factors;
}

ScreenScale& ScreenScale::instance() {
    static ScreenScale adapter;
    return adapter;
}

void ScreenScale::setViewSize(const QSizeF& viewSize) {
    m_viewSize = viewSize;
    const ScaleFactors next = ScaleFactors::forView(viewSize);
    if (qFuzzyCompare(next.width, m_factors.width) && qFuzzyCompare(next.height, m_factors.height)) return;
    m_factors = next;
    emit changed();
}

}  // namespace shared
