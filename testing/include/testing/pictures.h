#pragma once

// Pictures for the tests of what shows images.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace testing_support {

// A PNG file of one colour.
inline QByteArray pngBytes(const QColor& color, QSize size = QSize(20, 20)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace testing_support
