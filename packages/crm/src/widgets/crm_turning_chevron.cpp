/*
 * Draws a chevron that turns between angles given as fractions of a full circle. m_turn is the
 * angle now shown and m_target the one it is heading for; the animation moves m_turn, and each
 * step asks for a repaint.
 */
#include "crm/widgets/crm_turning_chevron.h"

#include <QPainter>
#include <QVariantAnimation>

#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"

namespace crm {

CrmTurningChevron::CrmTurningChevron(QColor color, qreal side, int turnMs, QWidget* parent)
    : QWidget(parent), m_color(color), m_side(side), m_turnMs(turnMs), m_turning(new QVariantAnimation(this)) {
    setFixedSize(qRound(side), qRound(side));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_turning, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turn = value.toReal();
        update();
    });
}

void CrmTurningChevron::turnTo(qreal turn) {
    // Compared with the goal, not with the angle shown, so repeating a call in mid-turn does not
    // restart the animation.
    if (turn == m_target) return;
    const int ms = shared::motion::duration(m_turnMs);
    if (ms <= 0) {
        setTurn(turn);
        return;
    }
    m_turning->stop();
    m_target = turn;
    m_turning->setDuration(ms);
    // Starts from the angle on screen: sent back to 0 while at 0.3, it turns from there without a
    // jump.
    m_turning->setStartValue(m_turn);
    m_turning->setEndValue(turn);
    m_turning->start();
}

void CrmTurningChevron::setTurn(qreal turn) {
    m_turning->stop();
    m_turn = m_target = turn;
    update();
}

void CrmTurningChevron::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_turn * 360);
    painter.translate(-width() / 2.0, -height() / 2.0);
    shared::AppIcons::chevronDown({.color = m_color, .width = m_side}).paint(painter, QRectF(rect()));
}

}  // namespace crm
