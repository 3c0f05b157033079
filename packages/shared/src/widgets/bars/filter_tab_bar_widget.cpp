/*
 * Draws a row of filter tabs that scrolls sideways when it is wider than the bar, with an
 * underline and a focus ring on the selected tab. The controller holds the selected index; clicks
 * and arrow keys change it only through animateTo, whose indexChanged signal leads to sync. sync
 * passes the selection to the tabs, places the underline and scrolls the selected tab into view.
 * Each tab sits in a slot watched by eventFilter, so a change in a tab's width reaches sync as a
 * resize or move of a slot. The fades and the ring are painted by an overlay that stays still
 * while the row scrolls beneath it.
 */
#include "shared/widgets/bars/filter_tab_bar_widget.h"

#include <functional>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/controls_focus.h"

namespace shared {

namespace {
// The selected label is bold, so selecting a tab can change its width as well as its colour. Code
// that measures a label must use the style for its current state.
TextStyle tabLabelStyle(bool selected) {
    return selected ? TextStyles::bold.style(AppColors::foreground.s1, 15)
                    : TextStyles::medium.style(AppColors::foreground.s3, 15);
}
TextStyle chipStyle(bool selected) {
    return TextStyles::bold.style(selected ? AppColors::secondary.s3 : AppColors::foreground.s3, 12);
}

// Paints the underline of the selected tab, above the tabs.
class Indicator : public QWidget {
public:
    // The underline lies over the slots, so it lets the mouse through and a click on it still
    // reaches the slot below.
    explicit Indicator(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppColors::secondary.s2); }
};

// How far the fade at an edge of a bar this wide reaches.
qreal edgeFadeWidth(int barWidth) { return std::min<qreal>(units::h(36), barWidth / 3.0); }

// Over the row: at an edge where more tabs lie, the tabs fade into the bar's
// background, so that a tab the edge cuts reads as one more to scroll to
// rather than as a cut label; and the focus ring around the selected tab
// while the bar has the keyboard focus.
class EdgeFade : public QWidget {
public:
    // The ring is a callback asked at every paint, so it follows focus, selection and scrolling
    // without being stored here. An empty rectangle means no ring.
    EdgeFade(QScrollBar* bar, std::function<QRectF()> ring, QWidget* parent)
        : QWidget(parent), m_bar(bar), m_ring(std::move(ring)) {
        setObjectName(QStringLiteral("tabEdgeFade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Which edges fade depends on both the value and the range of the scroll bar, so a change
        // of either repaints.
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { update(); });
    }
    void setColor(const QColor& color) {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A fade takes at most a third of the bar: at 90 pixels wide it is no more than 30, so the
        // middle third stays clear of both fades.
        const qreal width = edgeFadeWidth(this->width());
        // Runs from clear at the inner end to solid at the outer edge, solid for the last 40
        // percent. At the left edge from is larger than to: fade(30, 0) is clear at x 30 and solid
        // from x 12 down to 0, and std::min finds the left side of the rectangle.
        const auto fade = [&](qreal from, qreal to) {
            QLinearGradient gradient(from, 0, to, 0);
            // The clear end keeps the colour's own red, green and blue with alpha 0, so only the
            // opacity changes along the fade and no other tint shows.
            QColor clear = m_color;
            clear.setAlpha(0);
            gradient.setColorAt(0, clear);
            gradient.setColorAt(0.6, m_color);
            gradient.setColorAt(1, m_color);
            p.fillRect(QRectF(std::min(from, to), 0, width, height()), gradient);
        };
        // A value above the minimum means tabs are hidden on the left, and one below the maximum
        // means tabs are hidden on the right. A row that fits has equal limits and gets neither
        // fade.
        if (m_bar->value() > m_bar->minimum()) fade(width, 0);
        if (m_bar->value() < m_bar->maximum()) fade(this->width() - width, this->width());
        const QRectF ring = m_ring();
        if (!ring.isEmpty()) paintFocusRing(p, ring, ring.height() / 2);
    }

private:
    QScrollBar* m_bar;
    std::function<QRectF()> m_ring;
    QColor m_color = AppColors::white.s1;
};
}  // namespace

// The upper bound is held at 0 or more, because std::clamp needs its low bound not to exceed its
// high one. With length 0 the index is 0, though no tab exists, so users of the index must still
// check it against their own tabs.
FilterTabController::FilterTabController(int length, int initialIndex, QObject* parent)
    : QObject(parent), m_length(length), m_index(std::clamp(initialIndex, 0, std::max(0, length - 1))) {}

// Out-of-range requests land on the nearest end: with 4 tabs, 7 becomes 3 and -1 becomes 0. A
// request that leaves the index as it was emits nothing, and the index is stored before the
// signal, so listeners see the new one.
void FilterTabController::animateTo(int index) {
    index = std::clamp(index, 0, std::max(0, m_length - 1));
    if (index == m_index) return;
    m_index = index;
    emit indexChanged(index);
}

// ---- FilterTabWidget ----

FilterTabWidget::FilterTabWidget(QString label, bool selected, std::optional<int> count, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_selected(selected), m_count(count) {
    setAccessibleName(m_label);
    // Never narrower than its label and badge: a row too narrow for its tabs scrolls.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

// The bold label has another width, so the layout must be told as well as the painter. The slot's
// resize that follows brings the bar's sync to fit the underline to the new width.
void FilterTabWidget::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    updateGeometry();
    update();
}

// An empty count removes the badge altogether, while 0 is still a count. Both the text and the
// presence of the badge change the width, hence updateGeometry.
void FilterTabWidget::setCount(std::optional<int> count) {
    if (count == m_count) return;
    m_count = count;
    updateGeometry();
    update();
}

// Scales only the painted badge. The size hint leaves the scale out, so animating it does not move
// the neighbouring tabs.
void FilterTabWidget::setCountScale(qreal scale) {
    m_countScale = scale;
    update();
}

// Width of the text alone, without the badge. The bar uses it for the underline, and paintEvent
// uses it to find where the badge starts.
qreal FilterTabWidget::labelWidth() const {
    return QFontMetricsF(tabLabelStyle(m_selected).font()).horizontalAdvance(m_label);
}

QSize FilterTabWidget::sizeHint() const {
    qreal w = labelWidth();
    const QFontMetricsF fm(tabLabelStyle(m_selected).font());
    if (m_count) {
        const QFontMetricsF cm(chipStyle(m_selected).font());
        // The gap before the badge, its padding on both sides, then its text. If units::h(7) gives
        // 7 and the text is 10 wide, the badge adds 7 + 14 + 10 = 31. paintEvent places the badge
        // by the same sums, so the two must change together.
        w += units::h(7) + 2 * units::h(7) + cm.horizontalAdvance(chipText());
    }
    return QSizeF(std::ceil(w), fm.height()).toSize();
}

void FilterTabWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle label = tabLabelStyle(m_selected);
    p.setFont(label.font());
    p.setPen(label.color);
    const qreal lw = labelWidth();
    // One extra pixel keeps rounding from cutting the end of the label.
    p.drawText(QRectF(0, 0, lw + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    if (!m_count) return;
    const TextStyle chip = chipStyle(m_selected);
    const QFontMetricsF cm(chip.font());
    const QSizeF size(2 * units::h(7) + cm.horizontalAdvance(chipText()), cm.height() + 2 * units::h(1));
    const QPointF centre(lw + units::h(7) + size.width() / 2, height() / 2.0);
    // The origin moves to the middle of the badge before scaling, so the badge grows and shrinks
    // around its centre. The box and its text are then laid out around the point 0, 0.
    p.translate(centre);
    p.scale(m_countScale, m_countScale);
    const QRectF box(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    p.setPen(Qt::NoPen);
    p.setBrush(m_selected ? AppColors::secondary.s1 : AppColors::border.s2);
    p.drawRoundedRect(box, units::r(9), units::r(9));
    p.setFont(chip.font());
    p.setPen(chip.color);
    p.drawText(box, Qt::AlignCenter, chipText());
}

// ---- FilterTabBarWidget ----

FilterTabBarWidget::FilterTabBarWidget(FilterTabController* controller, QList<QWidget*> tabs, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_tabs(std::move(tabs)) {
    setObjectName(QStringLiteral("filterTabBar"));
    // Tab reaches the bar and draws the ring on its selected tab; a click leaves none.
    setFocusPolicy(Qt::TabFocus);
    const int tabHeight = int(units::h(43));
    setFixedHeight(tabHeight);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip is stretched to the viewport when the tabs leave room, and the stretch at the end
    // of the row takes the surplus. When the tabs need more, the strip stays wider than the
    // viewport and the hidden scroll bar gets a range.
    m_scroll->setWidgetResizable(true);
    // Keeps the keyboard focus on the bar itself, where the arrow keys and the ring are handled.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* strip = new QWidget();
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(int(units::h(5)), 0, int(units::h(5)), 0);
    row->setSpacing(0);
    // Slots and tabs share their indexes: m_slots[i] holds m_tabs[i]. eventFilter and sync both
    // rely on this, so a tab must not enter one list without the other.
    for (int i = 0; i < m_tabs.size(); ++i) {
        auto* slot = new QWidget(strip);
        slot->setObjectName(QStringLiteral("filterTab%1").arg(i));
        slot->setCursor(Qt::PointingHandCursor);
        slot->setFixedHeight(tabHeight);
        auto* sl = new QHBoxLayout(slot);
        sl->setContentsMargins(int(units::h(11)), 0, int(units::h(11)), 0);
        m_tabs[i]->setParent(slot);
        // The whole slot, padding included, is the click target, so the tab inside lets mouse
        // events through to it.
        m_tabs[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        sl->addWidget(m_tabs[i]);
        slot->installEventFilter(this);
        slot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(slot);
        m_slots << slot;
    }
    row->addStretch();
    m_scroll->setWidget(strip);
    // A child of the strip but not of its layout: it scrolls along with the tabs, while sync sets
    // its geometry by hand.
    m_indicator = new Indicator(strip);
    m_fade = new EdgeFade(
        m_scroll->horizontalScrollBar(),
        [this]() -> QRectF {
            const int i = m_controller->index();
            if (!hasFocus() || i < 0 || i >= m_slots.size()) return {};
            const QWidget* slot = m_slots[i];
            // mapTo takes the scroll offset into account, so the ring stays on the slot as the row
            // moves. A slot of 100 by 43 gives a ring of 96 by 33, whose ends are rounded with a
            // radius of 16.5.
            return QRectF(QRect(slot->mapTo(this, QPoint(0, 0)), slot->size())).adjusted(2, 5, -2, -5);
        },
        this);
    connect(m_controller, &FilterTabController::indexChanged, this, [this] { sync(); });
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    sync();
}

// Receives the events of the slots. Returning true stops an event there; resize and move events
// are only observed and go on to the slot.
bool FilterTabBarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* slot = static_cast<QWidget*>(watched);
        const int i = int(m_slots.indexOf(slot));
        // The tab is chosen on release, and only when the pointer is still inside the slot, so
        // dragging off it before letting go cancels the click.
        if (i >= 0 && me->button() == Qt::LeftButton && slot->rect().contains(me->position().toPoint())) {
            m_controller->animateTo(i);
            return true;
        }
    }
    // A row wider than the bar scrolls sideways under the wheel, either way it turns.
    if (event->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        // A sideways turn takes precedence over a vertical one. A delta of 120 lowers the scroll
        // value by 60, and the scroll bar itself holds the result within its range.
        const int delta = we->angleDelta().x() != 0 ? we->angleDelta().x() : we->angleDelta().y();
        // When all tabs fit, the wheel event is left unhandled here, so a scrolling parent can
        // still use it.
        if (bar->maximum() > 0 && delta != 0) {
            bar->setValue(bar->value() - delta / 2);
            return true;
        }
    }
    // The layout sizes and moves slots after a label or count changes, so the underline is placed
    // anew here. sync moves no slot directly and setSelected ignores an unchanged state, so this
    // settles instead of looping.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) sync();
    return QWidget::eventFilter(watched, event);
}

// Brings everything that depends on the index in line with the controller. It may run any number
// of times, and with no tab at the index it hides the underline and stops.
void FilterTabBarWidget::sync() {
    for (int i = 0; i < m_tabs.size(); ++i) {
        // Other kinds of widget can serve as tabs, too; they are not told about the selection.
        if (auto* tab = qobject_cast<FilterTabWidget*>(m_tabs[i])) tab->setSelected(i == m_controller->index());
    }
    const int i = m_controller->index();
    if (i < 0 || i >= m_slots.size()) {
        m_indicator->hide();
        return;
    }
    QWidget* slot = m_slots[i];
    QWidget* tab = m_tabs[i];
    qreal width = tab->width();
    // The underline spans the label and not its badge. A tab of another kind is underlined over
    // its full width.
    if (auto* ft = qobject_cast<FilterTabWidget*>(tab)) width = ft->labelWidth();
    const QPoint at = tab->mapTo(m_scroll->widget(), QPoint(0, 0));
    // The underline takes the bottom 3 pixels of the slot: with y 0 and a height of 43 it starts
    // at y 40.
    m_indicator->setGeometry(at.x(), slot->y() + slot->height() - 3, int(std::ceil(width)), 3);
    m_indicator->show();
    m_indicator->raise();
    if (m_fade) m_fade->update();
    // The selected tab shows clear of the fades.
    m_scroll->ensureWidgetVisible(slot, int(std::ceil(edgeFadeWidth(this->width()))), 0);
    update();
}

// The indicator's geometry is in strip coordinates. Adding the strip's position in the bar gives
// where it appears after scrolling, which may lie outside the bar.
QRectF FilterTabBarWidget::indicatorRect() const {
    return QRectF(m_indicator->geometry()).translated(m_scroll->widget()->mapTo(this, QPoint(0, 0)));
}

void FilterTabBarWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Stepping past either end is clamped by the controller, so the selection does not wrap
        // around. The key counts as handled even then.
        m_controller->animateTo(m_controller->index() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void FilterTabBarWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_fade->update();
}

void FilterTabBarWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_fade->update();
}

void FilterTabBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), AppColors::border.s4);
}

// The constructor puts an EdgeFade in m_fade and nothing here replaces it, which is what the cast
// depends on.
void FilterTabBarWidget::setEdgeColor(const QColor& color) { static_cast<EdgeFade*>(m_fade)->setColor(color); }

// The scroll area gets its new size before sync, because ensureWidgetVisible works from the size
// of the viewport.
void FilterTabBarWidget::resizeEvent(QResizeEvent*) {
    m_scroll->setGeometry(rect());
    // Above the row, clear of the hairline under it.
    m_fade->setGeometry(0, 0, width(), height() - 1);
    m_fade->raise();
    sync();
}

}  // namespace shared
