#pragma once

#include <QString>

namespace common {

// Replaces the character entities that HTML from the clipboard and from the
// notification service carries (numeric ones, and the named ones for spaces,
// <, >, &, quotes, dashes, arrows and common signs) by their characters, in
// one pass, so that an escaped entity ("&amp;lt;") stays text. An unknown
// name stays as it is.
QString decodeHtmlEntities(QString text);

}  // namespace common
