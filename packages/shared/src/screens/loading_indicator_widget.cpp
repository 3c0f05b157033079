#include "shared/screens/loading_indicator_widget.h"

#include <QPainter>

#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"

namespace shared {

LoadingIndicatorWidget::LoadingIndicatorWidget(qreal size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_size(size), m_color(color.value_or(AppColors::primary.s1)) {
    setObjectName(QStringLiteral("loadingIndicator"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(1000);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize LoadingIndicatorWidget::sizeHint() const {
    const int s = qCeil(m_size);
    return {s, s};
}

void LoadingIndicatorWidget::showEvent(QShowEvent*) { motion::startLoop(m_turn); }

void LoadingIndicatorWidget::hideEvent(QHideEvent*) { m_turn.stop(); }

void LoadingIndicatorWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max<qreal>(2.0, m_size / 10.0);
    const QRectF box(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size));
    QPen pen(m_color, stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const qreal angle = m_turn.currentValue().isValid() ? m_turn.currentValue().toReal() : 0.0;
    const QRectF arc = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.drawArc(arc, int(-angle * 16), 270 * 16);
}

}  // namespace shared
