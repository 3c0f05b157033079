/*
 * A round icon button that animates between looks and sizes and can tell a tap from a long press.
 * Its arguments are turned into a look of fill, icon colour and border; a change stores the new
 * arguments and runs one animation from what is on screen to the new target. An inner widget does
 * the painting and asks the button for the current look each time. A press starts the hold timer,
 * and a hold that fires suppresses the tap of the same gesture.
 */
#include "live_kit/calls/widgets/room_round_button.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"

namespace live_kit {

namespace room_round_button_parts {

constexpr QRgb kDark = 0xFF0B1420;
const QRgb kTeal = shared::AppColors::secondary.s2.rgba();
constexpr QRgb kBorder = 0xFFDDE1E6;

// Linear blend of all four channels: halfway from alpha 0.14 to 1.0 the alpha is 0.57.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The painted circle inside the press wrapper.
class RoundFace : public QWidget {
public:
    // The button passes itself while its own base class is still being constructed, so this may
    // only store the pointer, not use it.
    explicit RoundFace(RoomRoundButton* button) : QWidget(nullptr), m_button(button) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto look = m_button->shownLook();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal d = qMin(width(), height());
        // Inset by half a pixel so the one-pixel outline stays inside the widget: for 44 the
        // circle runs from 0.5 to 43.5.
        const QRectF circle((width() - d) / 2.0 + 0.5, (height() - d) / 2.0 + 0.5, d - 1, d - 1);
        painter.setPen(look.border ? QPen(QColor::fromRgba(kBorder), 1) : Qt::NoPen);
        painter.setBrush(look.fill);
        painter.drawEllipse(circle);
        const QIcon& icon = m_button->args().icon;
        if (icon.isNull()) return;
        const qreal side = d * 0.42;
        const qreal ratio = devicePixelRatioF();
        QPixmap picture = icon.pixmap(QSize(qCeil(side), qCeil(side)), ratio);
        // The icon in one colour: its alpha, painted over with the icon colour.
        QPainter tint(&picture);
        // Keeps the picture's alpha and replaces its colour, so an icon of several colours ends up
        // in one.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(picture.rect(), look.icon);
        tint.end();
        const QRectF box(circle.center().x() - side / 2.0, circle.center().y() - side / 2.0, side, side);
        painter.drawPixmap(box, picture, QRectF(picture.rect()));
    }

private:
    RoomRoundButton* m_button;
};

}  // namespace room_round_button_parts

// An explicit colour wins over the highlight, and the highlight over the default. On a light
// background the border appears only when neither a fill nor the highlight is set.
RoomRoundButton::Look RoomRoundButton::lookFor(const RoomRoundButtonArgs& args) {
    using namespace room_round_button_parts;
    Look look;
    if (args.darkBackground) {
        look.fill =
            args.fill.value_or(args.highlighted ? QColor(Qt::white) : QColor(255, 255, 255, qRound(0.14 * 255)));
        look.icon = args.iconColor.value_or(args.highlighted ? QColor(Qt::black) : QColor(Qt::white));
        return look;
    }
    look.fill = args.fill.value_or(args.highlighted ? QColor::fromRgba(kDark) : QColor(Qt::white));
    look.icon = args.iconColor.value_or(args.highlighted ? QColor(Qt::white) : QColor::fromRgba(kTeal));
    look.border = !args.fill && !args.highlighted;
    return look;
}

RoomRoundButton::RoomRoundButton(RoomRoundButtonArgs args, QWidget* parent)
    : shared::BouncingWidget(new room_round_button_parts::RoundFace(this), nullptr, true, parent),
      m_args(std::move(args)) {
    setOnPressed([this] {
        if (m_longPressed) return;
        if (m_args.onTap) m_args.onTap();
    });
    // Both ends start equal, so the button has a valid look before any animation has run.
    m_from = m_to = lookFor(m_args);
    m_fromDiameter = m_args.diameter;
    setToolTip(m_args.tooltip);
    setAccessibleName(m_args.tooltip);
    const int side = qRound(shared::units::h(m_args.diameter));
    setFixedSize(side, side);
    setFocusRadius(side / 2.0);
    m_animation.setDuration(shared::motion::duration(kAnimationMs));
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        const int side = qRound(shared::units::h(m_fromDiameter + (m_args.diameter - m_fromDiameter) * t));
        setFixedSize(side, side);
        setFocusRadius(side / 2.0);
        // Colours can change while the size stays the same, in which case resizing alone would not
        // trigger a repaint.
        child()->update();
    });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // The desktop has no haptic feedback to give before the action.
        m_longPressed = true;
        if (m_args.onLongPress) m_args.onLongPress();
    });
}

RoomRoundButton::Look RoomRoundButton::shownLook() const {
    using namespace room_round_button_parts;
    if (m_animation.state() != QAbstractAnimation::Running) return m_to;
    const qreal t = m_animation.currentValue().toReal();
    // A border cannot be blended as a flag, so it switches halfway.
    return {mix(m_from.fill, m_to.fill, t), mix(m_from.icon, m_to.icon, t), t < 0.5 ? m_from.border : m_to.border};
}

// Reads the visible look and size before replacing the arguments, so a change in mid-animation
// continues from what is shown instead of jumping.
void RoomRoundButton::animateTo(const RoomRoundButtonArgs& next) {
    const Look shown = shownLook();
    // Turns the widget's width back into unscaled units, because the animation step scales again.
    // The lower bound prevents division by zero.
    const qreal shownDiameter = width() > 0 ? width() / qMax<qreal>(shared::units::h(1), 1e-6) : m_args.diameter;
    m_args = next;
    m_from = shown;
    m_to = lookFor(m_args);
    m_fromDiameter = shownDiameter;
    // Starting an animation that is already running has no effect, so it is stopped first to begin
    // again from zero.
    m_animation.stop();
    m_animation.start();
}

void RoomRoundButton::setHighlighted(bool highlighted) {
    if (highlighted == m_args.highlighted) return;
    auto next = m_args;
    next.highlighted = highlighted;
    animateTo(next);
}

// An empty value removes the override and returns to the default colour for the current highlight.
void RoomRoundButton::setColors(std::optional<QColor> fill, std::optional<QColor> iconColor) {
    auto next = m_args;
    next.fill = std::move(fill);
    next.iconColor = std::move(iconColor);
    animateTo(next);
}

void RoomRoundButton::setDiameter(qreal diameter) {
    if (qFuzzyCompare(diameter, m_args.diameter)) return;
    auto next = m_args;
    next.diameter = diameter;
    animateTo(next);
}

void RoomRoundButton::setIcon(const QIcon& icon) {
    m_args.icon = icon;
    child()->update();
}

void RoomRoundButton::mousePressEvent(QMouseEvent* event) {
    // Cleared on press rather than on release, so the tap handler can still see that this gesture
    // became a long press.
    m_longPressed = false;
    if (m_args.onLongPress && event->button() == Qt::LeftButton) m_longPress.start();
    shared::BouncingWidget::mousePressEvent(event);
}

void RoomRoundButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release before the interval ends cancels the hold, leaving an ordinary tap.
    m_longPress.stop();
    shared::BouncingWidget::mouseReleaseEvent(event);
}

}  // namespace live_kit
