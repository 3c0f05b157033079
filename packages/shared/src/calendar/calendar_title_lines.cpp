#include "shared/calendar/calendar_title_lines.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace shared::calendar {

namespace {

const QString kEllipsis = QStringLiteral("…");

// The line's words that fit before an ellipsis, then the ellipsis; a first
// word too wide on its own is cut.
QString endWithEllipsis(const QStringList& words, const QFontMetricsF& metrics, qreal width) {
    QString line;
    for (const QString& word : words) {
        const QString next = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(next + kEllipsis) > width) break;
        line = next;
    }
    if (line.isEmpty()) return metrics.elidedText(words.value(0), Qt::ElideRight, width);
    return line + kEllipsis;
}

}  // namespace

QStringList titleLines(const QString& title, const QFont& font, qreal width, int maxLines) {
    const QStringList words = title.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty() || maxLines < 1 || width <= 0) return {};
    const QFontMetricsF metrics(font);
    QStringList lines;
    QStringList line;  // the words of the line being filled
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString candidate = (line + QStringList{words[i]}).join(u' ');
        if (line.isEmpty() || metrics.horizontalAdvance(candidate) <= width) {
            line << words[i];
            continue;
        }
        if (lines.size() == maxLines - 1) {
            // The last line with room: what is left is cut at a word with "…".
            lines << endWithEllipsis(line + words.mid(i), metrics, width);
            return lines;
        }
        // A word too wide for the block is cut, and the title ends with it.
        if (metrics.horizontalAdvance(line.join(u' ')) > width) {
            lines << metrics.elidedText(line.join(u' '), Qt::ElideRight, width);
            return lines;
        }
        lines << line.join(u' ');
        line = {words[i]};
    }
    lines << metrics.elidedText(line.join(u' '), Qt::ElideRight, width);
    return lines;
}

}  // namespace shared::calendar
