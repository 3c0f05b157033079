/*
 * Paints a look once into a transparent pixmap and copies that pixmap on later draws with the same
 * key. draw() builds the key from the look, size, pixel ratio and sub-pixel position, paints on a
 * miss, stores the result and hands it to blit().
 */
#include "shared/utils/paint_stamps.h"

#include <cmath>

#include <QPainter>

namespace shared {

size_t qHash(const PaintStamps::Key& key, size_t seed) {
    return qHashMulti(seed, key.look, key.width, key.height, key.ratio, key.fractionX, key.fractionY);
}

void PaintStamps::blit(QPainter& painter, const QPointF& at, const QPixmap& pixmap) {
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(at, pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

QImage PaintStamps::kept(const QImage& painted) { return painted.copy(); }

QPixmap PaintStamps::kept(const QPixmap& painted) { return QPixmap::fromImage(painted.toImage().copy()); }

void PaintStamps::draw(QPainter& painter, const QString& key, const QRectF& box, qreal margin, const Draw& draw) {
    // A scaled, rotated or sheared painter would resample the pixmap, so it gets the drawing
    // itself, uncached.
    if (painter.transform().type() > QTransform::TxTranslate) {
        draw(painter, box);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF device = painter.transform().map(box.topLeft()) * ratio;
    // The corner's part of a device pixel is painted into the stamp and taken off again when
    // blitting, which keeps the copy on the pixel grid: at x 10.3 and ratio 1 the stamp holds the
    // 0.3 and is placed from 10, less the margin.
    const QPointF fraction(device.x() - std::floor(device.x()), device.y() - std::floor(device.y()));
    // Neither the margin nor the render hints are in the key, so a caller that varies them must
    // vary `key` too.
    const Key full{key,
                   int(std::lround(box.width() * 100)),
                   int(std::lround(box.height() * 100)),
                   int(std::lround(ratio * 100)),
                   int(std::lround(fraction.x() * 8)),
                   int(std::lround(fraction.y() * 8))};
    auto it = m_made.constFind(full);
    if (it == m_made.constEnd()) {
        if (m_made.size() > m_capacity) m_made.clear();
        const QSizeF size = box.size() + QSizeF(2 * margin, 2 * margin);
        QPixmap pixmap((size * ratio).toSize() + QSize(1, 1));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter stamp(&pixmap);
        stamp.setRenderHints(painter.renderHints());
        draw(stamp, QRectF(QPointF(margin, margin) + fraction / ratio, box.size()));
        stamp.end();
        it = m_made.insert(full, kept(pixmap));
    }
    blit(painter, box.topLeft() - QPointF(margin, margin) - fraction / ratio, *it);
}

}  // namespace shared
