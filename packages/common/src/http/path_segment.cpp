#include "common/http/path_segment.h"

#include <stdexcept>

#include <QUrl>

namespace common {

QString pathSegment(const QString& value) {
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String(".."))
        throw std::invalid_argument("\"" + value.toStdString() + "\" is not a path segment");
    // As a URI component: besides the unreserved characters, ! * ' ( ) stay
    // as they are; none of them ends a segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!*'()"));
}

}  // namespace common
