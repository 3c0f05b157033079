/*
 * Breaks plain text into lines that fit a width and keeps the results as prepared static texts, so
 * that a repaint need not measure again. The keys of the three result maps start with the font's
 * index in m_faces, which ties those maps to that list. lines() does the breaking; lineCount() and
 * block() both go through it, so a counted height and the painted text agree, while line() elides
 * a single line by itself.
 */
#include "crm/widgets/crm_text_lines.h"

#include <QFontMetricsF>
#include <QTransform>

namespace crm {

namespace {

QStaticText prepared(const QString& text, const QFont& font) {
    QStaticText out;
    out.setTextFormat(Qt::PlainText);
    out.setText(text);
    out.setPerformanceHint(QStaticText::AggressiveCaching);
    out.prepare(QTransform(), font);
    return out;
}

}  // namespace

int CrmTextLines::faceOf(const QFont& font) const {
    for (qsizetype i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].font == font) return int(i);
    if (m_faces.size() >= 32) {
        // Sizes came and went (a window moved to another screen): start again.
        m_faces.clear();
        // The keys hold indexes into m_faces. Index 0 now goes to another font, and an old entry
        // under it would return text laid out in the wrong one.
        m_lineCounts.clear();
        m_blocks.clear();
        m_lines.clear();
    }
    m_faces.append({font, {}});
    return int(m_faces.size() - 1);
}

// A text's key in a font, at a width and a number of lines.
QString CrmTextLines::keyOf(const QFont& font, qreal width, int maxLines, const QString& text) const {
    return QString::number(faceOf(font)) + u'/' + QString::number(qRound(width)) + u'/' + QString::number(maxLines) +
           u'\x1f' + text;
}

qreal CrmTextLines::advance(Face& face, const QFontMetricsF& metrics, const QString& word) const {
    if (const auto it = face.advances.constFind(word); it != face.advances.constEnd()) return *it;
    if (face.advances.size() > 16384) face.advances.clear();
    return *face.advances.insert(word, metrics.horizontalAdvance(word));
}

QStringList CrmTextLines::lines(const QFont& font, const QString& text, qreal width, int maxLines) const {
    maxLines = std::max(1, maxLines);
    const QFontMetricsF metrics(font);
    Face& face = m_faces[faceOf(font)];
    const QString simple = text.simplified();
    const qreal space = advance(face, metrics, QStringLiteral(" "));
    QStringList lines;
    qsizetype pos = 0;         // where the next word starts
    qsizetype lineStart = -1;  // where the line being filled starts, -1 before its first word
    qsizetype lineEnd = 0;
    qreal used = 0;
    while (pos < simple.size()) {
        // The last line takes the rest; painting elides it.
        if (lines.size() == maxLines - 1) return lines << simple.mid(pos);
        qsizetype end = simple.indexOf(u' ', pos);
        if (end < 0) end = simple.size();
        const QString word = simple.mid(pos, end - pos);
        const qreal w = advance(face, metrics, word);
        if (lineStart < 0 && w > width) {
            // A word longer than a line: as much of it as fits, the rest starts the next line.
            qsizetype fit = 1;
            // The whole word is known not to fit, so hi stops one character short. fit starts at 1
            // so that pos moves on even when no character fits.
            for (qsizetype lo = 2, hi = word.size() - 1; lo <= hi;) {
                const qsizetype mid = (lo + hi) / 2;
                if (metrics.horizontalAdvance(word.left(mid)) <= width) {
                    fit = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            lines << word.left(fit);
            pos += fit;
        } else if (lineStart < 0) {
            lineStart = pos;
            lineEnd = end;
            used = w;
            pos = end + 1;
        } else if (used + space + w <= width) {
            lineEnd = end;
            used += space + w;
            pos = end + 1;
        } else {
            // pos stays on the word that did not fit, and the next turn takes it as the first of a
            // new line. With a width of 100, a space of 4 and words of 40, 50 and 30, the line
            // closes at 94, as 94 + 4 + 30 is 128.
            lines << simple.mid(lineStart, lineEnd - lineStart);
            lineStart = -1;
        }
    }
    // Text that is empty or all spaces still gives one empty line, so lineCount() is at least 1
    // and block() can rely on a last line.
    if (lineStart >= 0)
        lines << simple.mid(lineStart, lineEnd - lineStart);
    else if (lines.isEmpty())
        lines << QString();
    return lines;
}

int CrmTextLines::lineCount(const QFont& font, const QString& text, qreal width, int maxLines) const {
    const QString key = keyOf(font, width, maxLines, text);
    if (const auto it = m_lineCounts.constFind(key); it != m_lineCounts.constEnd()) return *it;
    if (m_lineCounts.size() > 65536) m_lineCounts.clear();
    return *m_lineCounts.insert(key, int(lines(font, text, width, maxLines).size()));
}

// The reference points into m_blocks, which a later call may clear or grow: use it before asking
// for another block.
const QStaticText& CrmTextLines::block(const QFont& font, const QString& text, qreal width, int maxLines) const {
    const QString key = keyOf(font, width, maxLines, text);
    if (const auto it = m_blocks.constFind(key); it != m_blocks.constEnd()) return *it;
    if (m_blocks.size() > 8192) m_blocks.clear();
    QStringList shown = lines(font, text, width, maxLines);
    // Only the last line allowed takes the whole rest and may need cutting; with fewer lines,
    // nothing was left over.
    if (shown.size() == std::max(1, maxLines))
        shown.last() = QFontMetricsF(font).elidedText(shown.last(), Qt::ElideRight, width);
    return *m_blocks.insert(key, prepared(shown.join(QChar::LineSeparator), font));
}

const QStaticText& CrmTextLines::line(const QFont& font, const QString& text, qreal room) const {
    const QString key = keyOf(font, room, 0, text);
    if (const auto it = m_lines.constFind(key); it != m_lines.constEnd()) return *it;
    if (m_lines.size() > 8192) m_lines.clear();
    return *m_lines.insert(key, prepared(QFontMetricsF(font).elidedText(text, Qt::ElideRight, room), font));
}

}  // namespace crm
