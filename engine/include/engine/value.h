#pragma once

#include <QVariant>
#include <QVariantMap>

namespace engine {

// A value carried by a channel: null, bool, 32-bit int (int), 64-bit int
// (qlonglong), double, text (QString), list (QVariantList) or map (QVariantMap).
using Value = QVariant;
using ValueMap = QVariantMap;
using ValueList = QVariantList;

}  // namespace engine
