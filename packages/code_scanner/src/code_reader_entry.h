#pragma once

#include <QImage>
#include <QStringList>

// The entry of the code-reading module: every code of every format in
// `picture`, their texts in the order found, appended to `texts`.
using ReadCodesEntry = void(const QImage* picture, QStringList* texts);
