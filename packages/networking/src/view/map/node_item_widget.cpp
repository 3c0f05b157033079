/*
 * Chooses a map node's colour, size and text from its hidden count, and draws it as a bordered
 * white circle around a filled disc. The sprite method wraps the painting in a pixmap cache, keyed
 * by what the picture depends on, and leaves a margin around the box for the shadow. Anything new
 * that affects the painting must therefore also enter the key.
 */
#include "networking/view/map/node_item_widget.h"

#include <QLinearGradient>
#include <QPixmapCache>

#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/name_badges.h"

namespace networking {

namespace units = shared::units;

// Bands are up to 1, 2 to 3, 4 to 6, and 7 or more; the last is half transparent.
QColor NodeItemWidget::nodeColor(int hidden) {
    if (hidden <= 1) return QColor(0x4F, 0x4D, 0x7B);
    if (hidden <= 3) return QColor(0x23, 0x20, 0x5A);
    if (hidden <= 6) return QColor(0xB4, 0xB1, 0xDE);
    QColor half(0x0F, 0x76, 0x6E);
    half.setAlphaF(0.5);
    return half;
}

// The root ignores the count. Sizes grow to 64 and 68 for the middle bands, but 7 or more returns
// to 60.
qreal NodeItemWidget::nodeSize(int hidden, bool isRoot) {
    if (isRoot) return 60;
    if (hidden >= 2 && hidden <= 3) return 64;
    if (hidden >= 4 && hidden <= 6) return 68;
    return 60;
}

// A count of 5 gives "+5" except on the root, which keeps its initials; a missing name shows
// dashes.
QString NodeItemWidget::label(const NodeViewItem& item, int hidden) {
    if (!item.isRoot && hidden > 0) return u'+' + QString::number(hidden);
    if (item.name.isEmpty()) return QStringLiteral("- -");
    return shared::twoInitials(item.name);
}

void NodeItemWidget::paint(QPainter& painter, const QRectF& box, const NodeViewItem& item, int hidden) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = nodeColor(hidden);
    const qreal border = units::w(3);
    // A pen is centred on its path, so half its width is taken off each side to keep the border
    // inside the box.
    const QRectF outer = box.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    if (!item.isRoot) {
        // The shadow, spread by one unit around the circle.
        QColor shadow = color;
        shadow.setAlphaF(shadow.alphaF() * 0.35);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        const qreal spread = units::w(1) + border;
        painter.drawEllipse(box.adjusted(-spread, -spread, spread, spread));
    }
    painter.setPen(QPen(item.isRoot ? kRootBorder : color, border));
    painter.setBrush(Qt::white);
    painter.drawEllipse(outer);

    const qreal inner = units::w(32);
    const QRectF disc(box.center() - QPointF(inner / 2, inner / 2), QSizeF(inner, inner));
    painter.setPen(Qt::NoPen);
    if (item.isRoot) {
        QLinearGradient gradient(disc.topLeft(), disc.bottomLeft());
        gradient.setColorAt(0, kRootTop);
        gradient.setColorAt(1, kRootBottom);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(color);
    }
    painter.drawEllipse(disc);

    const bool count = !item.isRoot && hidden > 0;
    const shared::TextStyle style = (count ? shared::TextStyles::bold : shared::TextStyles::medium)
                                        .style({.color = QColor(Qt::white), .size = count ? 14 : 12});
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(disc, Qt::AlignCenter, label(item, hidden));
    painter.restore();
}

// The shadow reaches one unit plus the border width of three beyond the box; a smaller margin
// could clip it.
qreal NodeItemWidget::spriteMargin() { return units::w(5); }

QPixmap NodeItemWidget::sprite(const NodeViewItem& item, int hidden, qreal side, qreal devicePixelRatio) {
    // Nodes of one look share a picture: the colour goes by the hidden count's band.
    const QString text = label(item, hidden);
    const QString key = QStringLiteral("map-node|%1|%2|%3|%4|%5")
                            .arg(text)
                            .arg(nodeColor(hidden).rgba())
                            .arg(item.isRoot)
                            .arg(side)
                            .arg(devicePixelRatio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;
    const qreal margin = spriteMargin();
    const qreal full = side + 2 * margin;
    // Rounded up to whole device pixels: side 60 with margin 5 at ratio 1.5 needs 105.
    picture = QPixmap(QSize(int(std::ceil(full * devicePixelRatio)), int(std::ceil(full * devicePixelRatio))));
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    {
        // The painter must end before the pixmap is cached and returned, hence the inner scope.
        QPainter painter(&picture);
        paint(painter, QRectF(margin, margin, side, side), item, hidden);
    }
    QPixmapCache::insert(key, picture);
    return picture;
}

}  // namespace networking
