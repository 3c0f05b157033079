#pragma once

// Pictures for the tests of what shows images.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include "testing/fake_http_server.h"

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

// A reply of a PNG of one colour, with its content type.
inline FakeReply pngReply(const QColor& color, QSize size = QSize(20, 20)) {
    FakeReply png = FakeReply::text(200, pngBytes(color, size));
    png.contentType = "image/png";
    return png;
}

// Answers every request to `server` that nothing else answers with that PNG.
inline void servePictures(FakeHttpServer& server, const QColor& color, QSize size) {
    server.setFallback([png = pngReply(color, size)](const RecordedRequest&) { return png; });
}

}  // namespace testing_support
