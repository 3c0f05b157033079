/*
 * Shows a short message card over a Navigator, one at a time, and takes it away after a while, on
 * a tap or on a swipe. showTopSnackBar removes the current bar and creates the next; the bar
 * slides in, waits for its timer, then slides out through leave, which ends in removeNow. Some
 * swipes go to removeNow directly. The slide offset and the pointer's pull are kept apart, and
 * relayout adds both to the resting place. CustomSnackBar only measures and paints the card.
 */
#include "shared/framework/snack_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/navigator.h"
#include "shared/theme/motion.h"

namespace shared {

namespace {

constexpr int kPadding = 16;
constexpr int kTapSlop = 8;
constexpr qreal kSwipeThreshold = 0.4;
constexpr qreal kBounceDepth = 0.04;

// The guarded pointer turns null when the bar is destroyed, for example together with its overlay,
// so it never dangles.
QPointer<TopSnackBar>& currentEntry() {
    static QPointer<TopSnackBar> entry;
    return entry;
}

QEasingCurve elasticOut() {
    QEasingCurve curve(QEasingCurve::OutElastic);
    curve.setAmplitude(1.0);
    curve.setPeriod(0.4);
    return curve;
}

// Played backwards by the leaving slide, this curve starts slowly and speeds up.
QEasingCurve linearToEaseOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.35, 0.91), QPointF(0.33, 0.97), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

// ---- CustomSnackBar ----

CustomSnackBar::CustomSnackBar(QString message, QColor background, TextStyle textStyle, Qt::Alignment alignment,
                               QWidget* parent)
    : QWidget(parent),
      m_message(std::move(message)),
      m_background(background),
      m_style(std::move(textStyle)),
      m_font(m_style.font()),
      m_alignment(alignment) {
    setObjectName(QStringLiteral("customSnackBar"));
    setAttribute(Qt::WA_TranslucentBackground);
}

// Width 300 leaves 268 for the text after 16 on both sides; a text 20 high then gives a card of
// 52. The 100000 is just a height that does not limit the wrapping.
int CustomSnackBar::cardHeightForWidth(int width) const {
    const QFontMetrics metrics(m_font);
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(width - 2 * kPadding, 1), 100000),
                                            int(m_alignment) | Qt::TextWordWrap, m_message);
    return text.height() + 2 * kPadding;
}

void CustomSnackBar::setScale(qreal scale) {
    m_scale = scale;
    update();
}

void CustomSnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The widget is larger than the card by the shadow's width on each side; relayout adds the
    // same margin.
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    p.translate(card.center());
    p.scale(m_scale, m_scale);
    p.translate(-card.center());

    // A soft shadow: a few widening, fading rounded rectangles under the card.
    for (int i = kShadow; i > 0; i -= 2) {
        QPainterPath shadow;
        shadow.addRoundedRect(card.adjusted(-i, -i + 4, i, i + 4), kRadius + i, kRadius + i);
        p.fillPath(shadow, QColor(0, 0, 0, 6));
    }
    QPainterPath path;
    path.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(path, m_background);

    p.setFont(m_font);
    p.setPen(m_style.color);
    p.drawText(card.adjusted(kPadding, kPadding, -kPadding, -kPadding), int(m_alignment) | Qt::TextWordWrap, m_message);
}

// ---- TopSnackBar ----

TopSnackBar::TopSnackBar(Navigator* overlay, CustomSnackBar* child, QList<DismissDirection> directions,
                         std::function<void()> onTap, SnackBarPosition position)
    : QWidget(overlay),
      m_overlay(overlay),
      m_card(child),
      m_directions(std::move(directions)),
      m_onTap(std::move(onTap)),
      m_position(position) {
    setObjectName(QStringLiteral("topSnackBar"));
    m_card->setParent(this);
    overlay->installEventFilter(this);

    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    m_slide.setDuration(motion::duration(kForwardMs));
    m_slide.setEasingCurve(elasticOut());
    // The elastic curve overshoots 1, so the offset turns negative for moments and the card swings
    // past its resting place.
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_offset = 1.0 - v.toReal();
        relayout();
    });
    // One animation serves both ways, so its direction tells what has ended. The display time
    // counts from the end of the entrance.
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        if (m_slide.direction() == QAbstractAnimation::Forward)
            m_displayTimer.start();
        else
            removeNow();
    });

    m_displayTimer.setSingleShot(true);
    m_displayTimer.setInterval(kDisplayMs);
    connect(&m_displayTimer, &QTimer::timeout, this, [this] { leave(); });

    m_bounce.setStartValue(0.0);
    m_bounce.setEndValue(kBounceDepth);
    m_bounce.setDuration(motion::duration(kBounceMs));
    connect(&m_bounce, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_card->setScale(1.0 - v.toReal()); });

    relayout();
    m_slide.start();
}

TopSnackBar::~TopSnackBar() {
    if (m_overlay) m_overlay->removeEventFilter(this);
}

TopSnackBar* TopSnackBar::current() { return currentEntry(); }

QRect TopSnackBar::restingCardRect() const {
    if (!m_overlay) return {};
    const int w = m_overlay->width();
    const int h = m_overlay->height();
    // A wide overlay gets a card of the greatest width at its right edge; otherwise the card fills
    // the width between the margins.
    const bool narrowCard = w - 2 * kMargin > kMaxWidth;
    const int cardWidth = narrowCard ? kMaxWidth : std::max(w - 2 * kMargin, 0);
    const int x = narrowCard ? w - kMargin - kMaxWidth : kMargin;
    const int cardHeight = m_card->cardHeightForWidth(cardWidth);
    const int y = m_position == SnackBarPosition::bottom ? h - kMargin - cardHeight : kMargin;
    return QRect(x, y, cardWidth, cardHeight);
}

void TopSnackBar::relayout() {
    QRect card = restingCardRect();
    const int sign = m_position == SnackBarPosition::bottom ? 1 : -1;
    // With a card 60 high and an offset of 0.5, a bottom bar stands 30 lower than at rest and a
    // top bar 30 higher.
    card.translate(0, sign * int(m_offset * card.height()) + m_drag);
    const int s = CustomSnackBar::kShadow;
    setGeometry(card.adjusted(-s, -s, s, s));
    m_card->setGeometry(rect());
}

void TopSnackBar::leave() {
    // Timer, tap and swipe can each ask for this; a second request must not restart the slide.
    if (m_leaving) return;
    m_leaving = true;
    m_displayTimer.stop();
    // The pull is added on top of the slide, so it is cleared here; mouse moves are ignored from
    // now on.
    m_drag = 0;
    m_slide.stop();
    m_slide.setDuration(motion::duration(kReverseMs));
    m_slide.setEasingCurve(linearToEaseOut());
    m_slide.setDirection(QAbstractAnimation::Backward);
    m_slide.setCurrentTime(kReverseMs);
    m_slide.start();
}

void TopSnackBar::removeNow() {
    m_slide.stop();
    m_displayTimer.stop();
    hide();
    // The entry is cleared before the signal, so a listener that shows a new bar does not remove
    // this one again. Another bar's entry is left alone.
    if (currentEntry() == this) currentEntry() = nullptr;
    emit dismissed();
    // Deletion waits for the event loop because this can run inside the bar's own mouse and
    // animation handlers.
    deleteLater();
}

bool TopSnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_overlay && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}

void TopSnackBar::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (m_leaving) return;
    m_pressed = true;
    m_pressAt = e->globalPosition();
    m_bounce.setDirection(QAbstractAnimation::Forward);
    m_bounce.start();
}

void TopSnackBar::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed || m_leaving) return;
    const QPointF delta = e->globalPosition() - m_pressAt;
    if (m_directions.contains(DismissDirection::down) && delta.y() > std::abs(delta.x())) {
        m_drag = int(delta.y());
        relayout();
    }
}

void TopSnackBar::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed || m_leaving) return;
    m_pressed = false;
    const QPointF delta = e->globalPosition() - m_pressAt;
    m_bounce.setDirection(QAbstractAnimation::Backward);
    m_bounce.start();

    const int cardHeight = restingCardRect().height();
    if (std::abs(delta.x()) < kTapSlop && std::abs(delta.y()) < kTapSlop) {
        // A tap: let the bounce settle, then tell and slide out.
        QTimer::singleShot(kBounceMs, this, [this] {
            if (m_onTap) m_onTap();
            leave();
        });
        return;
    }
    DismissDirection direction;
    if (std::abs(delta.y()) >= std::abs(delta.x()))
        direction = delta.y() > 0 ? DismissDirection::down : DismissDirection::up;
    else
        direction = delta.x() > 0 ? DismissDirection::right : DismissDirection::left;
    // Card height 60: a downward pull of 30 is 0.5 and passes the 0.4 threshold, an upward one of
    // 15 is 0.25 and passes the lower 0.2. Sideways pulls are measured against the widget's width.
    const qreal extent = direction == DismissDirection::up || direction == DismissDirection::down
                             ? std::abs(delta.y()) / std::max(cardHeight, 1)
                             : std::abs(delta.x()) / std::max(width(), 1);
    const qreal threshold = direction == DismissDirection::up ? 0.2 : kSwipeThreshold;
    if (m_directions.contains(direction) && extent >= threshold) {
        if (direction == DismissDirection::down)
            leave();
        else
            removeNow();
        return;
    }
    m_drag = 0;
    relayout();
}

TopSnackBar* showTopSnackBar(Navigator* overlay, CustomSnackBar* child, QList<DismissDirection> dismissDirection,
                             std::function<void()> onTap, SnackBarPosition position) {
    if (TopSnackBar* old = currentEntry()) old->removeNow();
    // The constructor makes the card a child of the bar, so the caller must not delete it or use
    // it for another bar.
    auto* entry = new TopSnackBar(overlay, child, std::move(dismissDirection), std::move(onTap), position);
    overlay->insertOverlay(entry);
    currentEntry() = entry;
    return entry;
}

}  // namespace shared
