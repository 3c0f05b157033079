#pragma once

#include <QByteArray>
#include <QColor>

// The pictures the stand-in's relationship service serves.
namespace standin::pictures {

// A PNG of the QR code of `text`, four modules of quiet zone, each module
// `scale` pixels.
QByteArray qrPng(const QByteArray& text, int scale = 6);

// A small PNG filled with one colour: a sample contact's photo.
QByteArray plainPng(const QColor& color, int size = 96);

}  // namespace standin::pictures
