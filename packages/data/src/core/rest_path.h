#pragma once

#include <QString>

#include "common/http/path_segment.h"

namespace data {

// "<resource><id>/": a record's address under its resource ("reminders/").
inline QString recordPath(const char* resource, qint64 id) {
    return QLatin1String(resource) + common::pathSegment(QString::number(id)) + u'/';
}

}  // namespace data
