/*
 * Draws scroll bars as one thin rounded handle, without arrows or a painted track, and leaves
 * other controls to the base style. handleRect() works out the handle from the range, page step
 * and slider position, and both subControlRect() and drawComplexControl() use it, so the mouse
 * finds the handle where it is painted. install() sets the style on the application.
 */
#include "shared/widgets/scroll/thin_scroll_bar_style.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "shared/theme/app_colors.h"

namespace shared {

namespace {

constexpr int kMinimumHandle = 32;

// The handle's place along the bar, from the slider's range and page step.
QRect handleRect(const QStyleOptionSlider& bar) {
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? bar.rect.width() : bar.rect.height();
    // Computed in 64 bits, since maximum - minimum can overflow an int when the range is very
    // wide.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int handle = length;
    // The handle takes the same share of the bar as a page takes of the content: a 200 px bar with
    // range 0 to 300 and page step 100 gives 200 * 100 / 400 = 50 px. Without a range the handle
    // fills the bar.
    if (range > 0) handle = int(qint64(length) * bar.pageStep / (range + bar.pageStep));
    // Long content would shrink the handle to almost nothing, hence the floor of 32 px. On a bar
    // shorter than that the floor drops to the bar's length, as qBound needs its minimum not above
    // its maximum.
    handle = qBound(qMin(kMinimumHandle, length), handle, length);
    // The start moves over length - handle only, so the handle's end meets the bar's end at the
    // maximum: a 50 px handle in a 200 px bar starts between 0 and 150.
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
    return horizontal ? QRect(bar.rect.x() + start, bar.rect.y(), handle, bar.rect.height())
                      : QRect(bar.rect.x(), bar.rect.y() + start, bar.rect.width(), handle);
}

}  // namespace

// The base is the platform's desktop style, as the application would have had.
ThinScrollBarStyle::ThinScrollBarStyle() : QProxyStyle() {}

int ThinScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_ScrollBarExtent) return kExtent;
    // The same floor as in handleRect(), so that whoever asks for the metric agrees with the
    // painted handle.
    if (metric == PM_ScrollBarSliderMin) return kMinimumHandle;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int ThinScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
    // A press on the track jumps there, as the thin bar has no arrows to step with.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect ThinScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                         const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The cast gives null for an option of another type, which then goes to the base style as
    // well.
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect handle = handleRect(*bar);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect& all = bar->rect;
    switch (sub) {
        case SC_ScrollBarSlider: return handle;
        case SC_ScrollBarGroove: return all;
        case SC_ScrollBarSubPage:
            return horizontal ? QRect(all.left(), all.top(), handle.left() - all.left(), all.height())
                              : QRect(all.left(), all.top(), all.width(), handle.top() - all.top());
        case SC_ScrollBarAddPage:
            // QRect's right() and bottom() name the last pixel inside, hence the + 1: with the
            // handle on 50 to 99 of a bar on 0 to 199, this area starts at 100 and is 199 - 99 =
            // 100 px wide.
            return horizontal ? QRect(handle.right() + 1, all.top(), all.right() - handle.right(), all.height())
                              : QRect(all.left(), handle.bottom() + 1, all.width(), all.bottom() - handle.bottom());
        default: return {};  // no arrow buttons, no first/last buttons
    }
}

void ThinScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (bar->maximum <= bar->minimum) return;  // nothing to scroll: no handle
    const bool active = bar->state & (State_MouseOver | State_Sunken);
    const int thickness = active ? kHoverThickness : kRestThickness;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // The handle hugs the far edge of the bar and keeps a small gap at its ends.
    QRect handle = handleRect(*bar);
    // Only the painted shape shrinks; the area that takes the mouse stays handleRect(). With
    // handle.right() at 11 and a thickness of 4, x is 6 and columns 6 to 9 are filled. A handle at
    // the 32 px floor is painted 28 px long.
    handle = horizontal ? QRect(handle.left() + 2, handle.bottom() - thickness - 1, handle.width() - 4, thickness)
                        : QRect(handle.right() - thickness - 1, handle.top() + 2, thickness, handle.height() - 4);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? AppColors::foreground.s4 : AppColors::foreground.s5);
    painter->drawRoundedRect(QRectF(handle), thickness / 2.0, thickness / 2.0);
    painter->restore();
}

void ThinScrollBarStyle::polish(QWidget* widget) {
    // Hover events tell the bar when to widen its handle.
    if (qobject_cast<QScrollBar*>(widget)) widget->setAttribute(Qt::WA_Hover);
    QProxyStyle::polish(widget);
}

void ThinScrollBarStyle::install() {
    // A second call keeps the style in place. setStyle() gives the new style to the application,
    // which deletes it.
    if (qobject_cast<ThinScrollBarStyle*>(QApplication::style())) return;
    QApplication::setStyle(new ThinScrollBarStyle);
}

}  // namespace shared
