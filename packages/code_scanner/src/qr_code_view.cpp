/*
 * Encodes text into a grid of QR modules with libqrencode and paints that grid. setText encodes
 * once and keeps the result, so a repaint only draws squares, and an empty grid paints nothing.
 */
#include "code_scanner/qr_code_view.h"

#include <qrencode.h>
#include <QPainter>

namespace code_scanner {

QList<QList<bool>> qrModules(const QString& text) {
    QList<QList<bool>> rows;
    const QByteArray data = text.toUtf8();
    if (data.isEmpty()) return rows;
    // Version 0 lets the library choose a size that fits the data; text too long for a QR code
    // gives null.
    QRcode* code =
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_M);
    if (!code) return rows;
    rows.reserve(code->width);
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        row.reserve(code->width);
        // Each module is one byte whose lowest bit means dark; the other bits are masked off.
        for (int x = 0; x < code->width; ++x) row << bool(code->data[y * code->width + x] & 1);
        rows << row;
    }
    QRcode_free(code);
    return rows;
}

QrCodeView::QrCodeView(QWidget* parent) : QWidget(parent) {}

void QrCodeView::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    m_modules = qrModules(text);
    update();
}

void QrCodeView::setOpacity(qreal opacity) {
    m_opacity = opacity;
    update();
}

void QrCodeView::paintEvent(QPaintEvent*) {
    if (m_modules.isEmpty()) return;
    QPainter p(this);
    p.setOpacity(m_opacity);
    const int count = int(m_modules.size()) + 4;  // two quiet modules at each side
    const int side = qMin(width(), height());
    // Whole pixels keep modules equal: 21 modules give count 25, so a side of 210 gives module 8,
    // drawn 200 and a 5 pixel margin.
    const int module = qMax(1, side / count);
    const int drawn = module * count;
    const QPoint origin((width() - drawn) / 2 + 2 * module, (height() - drawn) / 2 + 2 * module);
    p.fillRect(QRect((width() - drawn) / 2, (height() - drawn) / 2, drawn, drawn), Qt::white);
    for (int y = 0; y < m_modules.size(); ++y)
        for (int x = 0; x < m_modules[y].size(); ++x)
            if (m_modules[y][x])
                p.fillRect(origin.x() + x * module, origin.y() + y * module, module, module, Qt::black);
}

}  // namespace code_scanner
