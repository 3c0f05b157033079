#pragma once

#include <QString>

namespace common {

// Replaces the character entities that HTML from the clipboard and from the
// notification service carries (no-break space, <, >, quotes, apostrophes)
// by their characters; "&amp;" last, so that an escaped entity stays text.
QString decodeHtmlEntities(QString text);

}  // namespace common
