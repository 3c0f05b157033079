#pragma once

#include <QFont>
#include <QStringList>

namespace shared::calendar {

// The lines of an event title in a block `width` pixels wide that has room
// for `maxLines` lines: broken only between words, never inside one. What
// does not fit ends in "…": a word wider than the block is cut with it and
// ends the title, and the last line that has room ends with it when words
// are left over.
QStringList titleLines(const QString& title, const QFont& font, qreal width, int maxLines);

}  // namespace shared::calendar
