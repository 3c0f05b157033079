#pragma once

#include <QString>

namespace common {

// `value` as one percent-encoded segment of a request path: every character
// outside the unreserved set is encoded ("/", "?", "#" and "%" included), so
// outside input can never add segments, a query or a fragment. The empty
// text, "." and ".." would still change which resource a path names; they
// throw std::invalid_argument.
QString pathSegment(const QString& value);

}  // namespace common
