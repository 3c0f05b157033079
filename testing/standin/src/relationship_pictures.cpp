/*
 * Draws pictures in memory and returns them as PNG bytes: a QR code made with libqrencode, or a
 * square of one colour.
 */
#include "relationship_pictures.h"

#include <qrencode.h>
#include <QBuffer>
#include <QImage>

namespace standin::pictures {

namespace {

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

QByteArray qrPng(const QByteArray& text, int scale) {
    QRcode* code =
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_M);
    if (!code) return {};
    constexpr int kQuiet = 4;
    // The quiet zone counts on both sides: a 21-module code at scale 6 gives (21 + 8) * 6 = 174
    // pixels a side.
    const int modules = code->width + 2 * kQuiet;
    QImage image(modules * scale, modules * scale, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of a module's byte says whether it is dark; the other bits describe
            // its role in the code.
            if (!(code->data[y * code->width + x] & 1)) continue;
            for (int dy = 0; dy < scale; ++dy) {
                uchar* line = image.scanLine((y + kQuiet) * scale + dy);
                for (int dx = 0; dx < scale; ++dx) line[(x + kQuiet) * scale + dx] = 0;
            }
        }
    QRcode_free(code);
    return pngOf(image);
}

QByteArray plainPng(const QColor& color, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    return pngOf(image);
}

}  // namespace standin::pictures
