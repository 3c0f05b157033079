/*
 * Paints the card that follows the pointer during a mail drag, and finds the drop target under a
 * screen point. The row picture and the count are stored first and give the card its size; after
 * that it is only moved and repainted. The footer reads the controller's dropHint at each paint,
 * so a new hint needs no more than an update.
 */
#include "mail/pages/widgets/mail_drag.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "mail/pages/mail_controller.h"
#include "mail/pages/widgets/mail_controls.h"
#include "shared/framework/translations.h"

namespace mail {

namespace {
constexpr int kMargin = 12;  // room for the shadow, the card behind and the badge
constexpr int kFooter = 28;
constexpr int kBehind = 6;
}  // namespace

// Climbs from the innermost widget to its ancestors, so a target is also found when the pointer is
// over one of its children; the nearest one wins.
MailDropTarget* MailDropTarget::at(const QPoint& globalPos) {
    for (QWidget* w = QApplication::widgetAt(globalPos); w; w = w->parentWidget())
        if (auto* target = dynamic_cast<MailDropTarget*>(w)) return target;
    return nullptr;
}

MailDragCard::MailDragCard(MailController* controller, QWidget* parent) : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("mailDragCard"));
    // Also keeps the card out of QApplication::widgetAt, which could otherwise return the card and
    // hide the target below it from MailDropTarget::at.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    shared::bind<std::optional<QString>>(controller->dropHint, this, [this](const auto&) { update(); });
}

void MailDragCard::setRow(const QPixmap& row, int count) {
    m_row = row;
    m_count = count;
    relayout();
}

void MailDragCard::relayout() {
    const QSizeF row = m_row.deviceIndependentSize();
    // A row 60 high gives 12 + 60 + 28 + 6 + 12 = 118. The height is in device independent units,
    // so a sharper picture does not enlarge the card.
    resize(kMargin + kWidth + kBehind + kMargin, kMargin + int(row.height()) + kFooter + kBehind + kMargin);
    update();
}

void MailDragCard::follow(const QPoint& globalPos) {
    if (!parentWidget()) return;
    // The offset places the visible card, so the margin around it is taken off again.
    move(parentWidget()->mapFromGlobal(globalPos + kOffset) - QPoint(kMargin, kMargin));
    raise();
}

QString MailDragCard::footerText() const {
    const auto& hint = m_controller->dropHint.value();
    return hint ? *hint : shared::tr(QStringLiteral("mail_drag_onto_folder"));
}

void MailDragCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.96);
    const qreal rowHeight = m_row.deviceIndependentSize().height();
    const QRectF card(kMargin, kMargin, kWidth, rowHeight + kFooter);
    const auto shadow = [&](const QRectF& r) {
        for (int i = 1; i <= 4; ++i) {
            QColor c = MailColors::ink;
            c.setAlphaF(0.035);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // Four faint layers add up to a soft edge, moved down by 2: the last one reaches 4 to
            // the sides, 2 above and 6 below.
            p.drawRoundedRect(r.adjusted(-i, -i + 2, i, i + 2), 8 + i, 8 + i);
        }
    };
    if (m_count > 1) {
        const QRectF behind = card.translated(kBehind, kBehind);
        shadow(behind);
        p.setPen(QPen(MailColors::line, 1));
        p.setBrush(MailColors::white);
        p.drawRoundedRect(behind, 8, 8);
    }
    shadow(card);
    QPainterPath clip;
    clip.addRoundedRect(card, 8, 8);
    // The clip rounds the corners of the picture and footer. It must be lifted before the badge,
    // which reaches outside the card.
    p.save();
    p.setClipPath(clip);
    p.fillRect(card, MailColors::white);
    p.drawPixmap(card.topLeft(), m_row);
    const QRectF footer(card.left(), card.top() + rowHeight, card.width(), kFooter);
    const bool hinted = m_controller->dropHint.value().has_value();
    p.fillRect(footer, hinted ? mailTintOverWhite(MailColors::accent, 0.1) : MailColors::ground);
    const QColor color = hinted ? MailColors::accent : MailColors::secondary;
    paintMailIcon(p, QRectF(footer.left() + 12, footer.top() + 6, 16, 16), MailIcons::folderArrow, color);
    p.setPen(color);
    p.setFont(mailText(12, color, hinted ? 600 : 400).font());
    p.drawText(footer.adjusted(36, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, footerText());
    p.restore();
    p.setPen(QPen(MailColors::line, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (m_count > 1) {
        const QString number = QString::number(m_count);
        const QFont font = mailText(11, Qt::white, 600).font();
        // A number 6 wide keeps the round 20 by 20 badge, one 14 wide stretches it to 26.
        const qreal w = std::max<qreal>(20, QFontMetricsF(font).horizontalAdvance(number) + 12);
        // 8 beyond the top right corner.
        const QRectF badge(card.right() + 8 - w, card.top() - 8, w, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(MailColors::accent);
        p.drawRoundedRect(badge, 10, 10);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(badge, Qt::AlignCenter, number);
    }
}

}  // namespace mail
