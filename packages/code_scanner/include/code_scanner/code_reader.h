#pragma once

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace code_scanner {

// Reads every code of every format in one picture; the texts in the order
// found (empty when there is none, or when a code carries no text).
QStringList readCodes(const QImage& picture);

// What reads the codes of a picture; `readCodes` unless a caller brings its own.
using CodeReader = std::function<QStringList(const QImage&)>;

}  // namespace code_scanner
