#pragma once

#include <QColor>
#include <QString>

namespace shared {

struct ColorUtils {
    // A stable colour for a name: the trimmed, lower-cased text hashed with
    // 32-bit FNV-1a over its UTF-16 units picks one of twelve colours, so a
    // name gets the same colour in any letter case or with spaces around it.
    static QColor colorForString(const QString& text);
};

}  // namespace shared
