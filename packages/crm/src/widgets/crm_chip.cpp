/*
 * A pill-shaped button with an optional leading icon and an optional arrow, plus a helper that
 * lines such chips up in a sideways scrolling strip. setState gives a chip its label, active look
 * and fixed width, so it has to run before the chip is of use. The width calculation and
 * paintEvent share the same spacings and must change together.
 */
#include "crm/widgets/crm_chip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;

CrmChip::CrmChip(shared::IconBuilder leading, bool expands, QWidget* parent)
    : QAbstractButton(parent), m_leading(leading), m_expands(expands) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(qRound(units::h(34)));
}

// Returns the scroll area without a parent, so the caller has to place it or delete it.
QWidget* CrmChip::row(const QString& objectName, const QList<QAbstractButton*>& chips) {
    auto* holder = new QWidget;
    holder->setObjectName(objectName);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(qRound(units::w(8)));
    for (QAbstractButton* chip : chips) line->addWidget(chip);
    // Takes up the spare width, which keeps a few chips at the left instead of spread out.
    line->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(qRound(units::h(36)));
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    // Selects by object name so the transparent background does not spread to the chips; the name
    // must therefore be a valid style sheet identifier.
    holder->setStyleSheet(QStringLiteral("#%1{background:transparent;}").arg(objectName));
    scroll->setWidget(holder);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

void CrmChip::setState(const QString& label, bool active) {
    setText(label);
    m_active = active;
    setFixedWidth(qRound(widthFor(label)));
    update();
}

void CrmChip::keyPressEvent(QKeyEvent* event) {
    if (shared::isActivationKey(event)) {
        // A held key clicks once: its repeats are swallowed here and do not reach the base class.
        if (!event->isAutoRepeat()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CrmChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts a 1 pixel outline on whole pixels and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    p.setPen(QPen(m_active ? shared::MiniAppColors::accentBorder : shared::MiniAppColors::border, m_active ? 1.5 : 1));
    // A pressed chip borrows the active fill but keeps its own outline and text colour until
    // setState changes them.
    p.setBrush(m_active || isDown() ? shared::MiniAppColors::accentSoft : QColor(Qt::white));
    p.drawRoundedRect(box, r, r);
    if (hasFocus()) shared::paintFocusRing(p, box, r);
    const QColor ink = m_active ? shared::MiniAppColors::accentDeep : shared::MiniAppColors::groupLabel;
    qreal x = units::w(12);
    const qreal glyph = units::h(14);
    if (m_leading) {
        m_leading({.color = ink, .width = glyph}).paint(p, QRectF(x, (height() - glyph) / 2, glyph, glyph));
        x += glyph + units::w(6);
    }
    p.setFont(font(m_active));
    p.setPen(ink);
    p.drawText(QRectF(x, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (m_expands) {
        const qreal w = units::h(12);
        shared::AppIcons::chevronDown({.color = ink, .width = w})
            .paint(p, QRectF(width() - units::w(12) - w, (height() - w) / 2, w, w));
    }
}

QFont CrmChip::font(bool bold) const {
    return (bold ? shared::TextStyles::bold : shared::TextStyles::medium).builder(units::h(13), {}).font();
}

// Measured in bold even for an inactive chip, so switching it on does not shift its neighbours. At
// a scale of 1, a 50 wide label with icon and arrow takes 24 + 50 + 20 + 18 = 112.
qreal CrmChip::widthFor(const QString& label) const {
    qreal w = units::w(24) + QFontMetricsF(font(true)).horizontalAdvance(label);
    if (m_leading) w += units::h(14) + units::w(6);
    if (m_expands) w += units::h(12) + units::w(6);
    return w;
}

}  // namespace crm
