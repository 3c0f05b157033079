/*
 * Holds two containers that change height by animation: a header that slides away as the content
 * below it scrolls, and a search field that unfolds and folds. For the header, each scroll bar
 * movement goes through onScroll to scrollAwayDecision, and a decision starts an animation of
 * m_factor, from which place divides the height between header and content. For the search field,
 * setRevealed animates a progress from 0 to 1 and apply turns it into opacity, visibility, height
 * and offset. Both start a new animation from the current value, so a reversal midway does not
 * jump.
 */
#include "shared/widgets/bars/scroll_away_header_widget.h"

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QScrollBar>
#include <QVariantAnimation>

#include "widgets/widget_parts.h"

namespace shared {

// True shows the header, false hides it and nullopt leaves it as it is. Away from both ends a
// negative delta, towards the start, shows it and a positive one hides it, provided the step is at
// least kThreshold.
std::optional<bool> scrollAwayDecision(const ScrollUpdate& update) {
    if (update.axis == Qt::Horizontal || update.pixels <= update.minExtent) return true;
    // At the far end the header keeps its state.
    if (update.pixels >= update.maxExtent) return std::nullopt;
    const qreal delta = update.delta.value_or(0);
    if (std::abs(delta) < ScrollAwayHeaderWidget::kThreshold) return std::nullopt;
    return delta < 0;
}

ScrollAwayHeaderWidget::ScrollAwayHeaderWidget(QWidget* header, QWidget* child, QWidget* parent)
    : QWidget(parent), m_header(header), m_clip(new QWidget(this)), m_child(child) {
    // The header keeps its full height inside the clip, so a shrinking clip cuts it off from below
    // without squeezing its layout.
    m_header->setParent(m_clip);
    m_child->setParent(this);
    watchScrollables();
}

ScrollAwayHeaderWidget::~ScrollAwayHeaderWidget() {
    // The body goes first, while the table of watched scroll bars still exists.
    for (QScrollBar* bar : m_last.keys()) disconnect(bar, nullptr, this, nullptr);
    m_last.clear();
    delete m_child;
}

// Runs at construction and again at each show, so scroll areas added to the child in between are
// picked up. Bars already in m_last are skipped, as a second connection would handle each movement
// twice.
void ScrollAwayHeaderWidget::watchScrollables() {
    for (auto* area : m_child->findChildren<QAbstractScrollArea*>()) {
        for (const auto& entry : {std::pair{area->verticalScrollBar(), Qt::Vertical},
                                  std::pair{area->horizontalScrollBar(), Qt::Horizontal}}) {
            QScrollBar* bar = entry.first;
            const Qt::Orientation axis = entry.second;
            if (m_last.contains(bar)) continue;
            m_last.insert(bar, bar->value());
            connect(bar, &QScrollBar::valueChanged, this, [this, bar, axis](int value) { onScroll(bar, axis, value); });
            // The entry must go with its bar, or the table would keep a dangling pointer that the
            // destructor then uses.
            connect(bar, &QObject::destroyed, this, [this, bar] { m_last.remove(bar); });
        }
    }
}

void ScrollAwayHeaderWidget::onScroll(QScrollBar* bar, Qt::Orientation axis, int value) {
    // A bar without an entry falls back to the new value, which gives a delta of 0.
    const int last = m_last.value(bar, value);
    m_last[bar] = value;
    const auto decision = scrollAwayDecision({.axis = axis,
                                              .pixels = qreal(value),
                                              .minExtent = qreal(bar->minimum()),
                                              .maxExtent = qreal(bar->maximum()),
                                              .delta = qreal(value - last)});
    if (decision) setVisibleHeader(*decision);
}

void ScrollAwayHeaderWidget::setVisibleHeader(bool value) {
    if (value == m_visible) return;
    m_visible = value;
    if (m_anim) m_anim->stop();
    // The callback checks this guarded pointer, so a step that arrives after the widget is gone
    // does nothing.
    QPointer<ScrollAwayHeaderWidget> self(this);
    m_anim =
        widget_parts::animate(this, m_factor, value ? 1 : 0, kAnimationMs, QEasingCurve::InOutQuad, [self](qreal f) {
            if (!self) return;
            self->m_factor = f;
            self->place();
        });
}

void ScrollAwayHeaderWidget::showEvent(QShowEvent*) {
    watchScrollables();
    place();
}

void ScrollAwayHeaderWidget::resizeEvent(QResizeEvent*) { place(); }

// With a header of 60 and a factor of 0.5, the clip shows 30 and the child starts at y 30 with the
// remaining height. The child's height stops at 0 when the widget is shorter than the shown
// header.
void ScrollAwayHeaderWidget::place() {
    const int full = m_header->sizeHint().height();
    const int shown = int(std::round(full * m_factor));
    m_clip->setGeometry(0, 0, width(), shown);
    m_header->setGeometry(0, 0, width(), full);
    m_child->setGeometry(0, shown, width(), std::max(0, height() - shown));
}

// ---- SearchRevealWidget ----

SearchRevealWidget::SearchRevealWidget(bool visible, QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child), m_visible(visible), m_progress(visible ? 1 : 0) {
    m_child->setParent(this);
    m_child->setObjectName(m_child->objectName().isEmpty() ? QStringLiteral("search") : m_child->objectName());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    apply(m_progress);
}

QSize SearchRevealWidget::sizeHint() const {
    return {m_child->sizeHint().width(), int(std::round(m_child->sizeHint().height() * m_progress))};
}

void SearchRevealWidget::setRevealed(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    if (m_anim) m_anim->stop();
    QPointer<SearchRevealWidget> self(this);
    m_anim = widget_parts::animate(this, m_progress, visible ? 1 : 0, kAnimationMs,
                                   visible ? QEasingCurve::OutCubic : QEasingCurve::InCubic, [self](qreal t) {
                                       if (self) self->apply(t);
                                   });
    if (visible) m_child->setFocus();
}

// Sets everything that depends on the progress in one place; the constructor uses it too, so the
// first state needs no animation. At progress 0 the child is hidden, not merely transparent, and
// so takes no input.
void SearchRevealWidget::apply(qreal progress) {
    m_progress = progress;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_child->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_child);
        m_child->setGraphicsEffect(effect);
    }
    effect->setOpacity(progress);
    m_child->setVisible(progress > 0);
    setFixedHeight(sizeHint().height());
    // Called directly because the child's offset depends on the progress even when no resize event
    // arrives. The handler ignores its argument, so null will do.
    resizeEvent(nullptr);
}

void SearchRevealWidget::resizeEvent(QResizeEvent*) {
    // Grows from its top edge, sliding from a quarter of its height above.
    const int full = m_child->sizeHint().height();
    // With a full height of 40 and a progress of 0.5 the child sits at y -5; at progress 1 it sits
    // at 0.
    const int offset = int(-0.25 * full * (1 - m_progress));
    m_child->setGeometry(0, offset, width(), full);
}

}  // namespace shared
