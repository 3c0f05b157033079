#pragma once

#include <QProxyStyle>

namespace shared {

// The design system's scroll bar for every scroll area of the program: a
// thin rounded handle in the foreground greys over a clear track, no arrow
// buttons; the handle grows wider while the pointer is over the bar or
// drags it. Everything else is drawn by the base style.
class ThinScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The bar's room across the scroll area, and the handle's width at rest and under the pointer.
    static constexpr int kExtent = 10;
    static constexpr int kRestThickness = 4;
    static constexpr int kHoverThickness = 8;

    ThinScrollBarStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    // Puts the style on the application once (a second call does nothing).
    static void install();
};

}  // namespace shared
