#pragma once

#include <QString>

namespace common {

// `value` as one percent-encoded segment of a request path, encoded as a URI
// component: every character but the ASCII letters and digits and
// - _ . ! ~ * ' ( ) is written as the upper-case percent-encoded bytes of its
// UTF-8 form ("/", "?", "#" and "%" included), so outside input can never add
// segments, a query or a fragment. The empty
// text, "." and ".." would still change which resource a path names; they
// throw std::invalid_argument.
QString pathSegment(const QString& value);

}  // namespace common
