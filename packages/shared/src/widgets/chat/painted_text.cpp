/*
 * Lays out a list of styled runs as one text, then paints it and answers questions about positions
 * in it. The constructor joins the runs and keeps the offset where each starts; layout() breaks
 * the text into lines for a width, and painting and position queries read those lines, so they
 * give empty results until it has run. Points and rectangles in the queries are relative to the
 * text's top left corner. A line limit cuts the text, and paint() then adds the ellipsis by hand.
 */
#include "shared/widgets/chat/painted_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {
constexpr QColor kLinkTeal = shared::AppColors::secondary.s2;

QTextCharFormat formatOf(const TextRun& run, const QFont& base) {
    QTextCharFormat format;
    QFont font = base;
    if (run.bold) font.setWeight(QFont::Bold);
    // Set after bold, so a mention inside bold text is DemiBold.
    if (run.mentionStyle) font.setWeight(QFont::DemiBold);
    font.setItalic(run.italic);
    font.setUnderline(run.underline || run.linkStyle);
    font.setStrikeOut(run.strike);
    format.setFont(font);
    // Other runs get no colour of their own and take the pen that paint() sets.
    if (run.linkStyle || run.mentionStyle) format.setForeground(kLinkTeal);
    return format;
}
}  // namespace

PaintedText::PaintedText(QList<TextRun> runs, PaintedTextStyle style, qreal trailingWidth)
    : m_runs(std::move(runs)), m_style(std::move(style)), m_trailing(trailingWidth) {
    for (const TextRun& run : m_runs) {
        // Offsets count characters of the joined text. They stay valid after the replacement below
        // because it swaps one character for one.
        m_starts.append(m_text.size());
        m_text += run.text;
    }
    // Line breaks of the message are paragraph separators of the layout.
    m_text.replace(u'\n', QChar::LineSeparator);
}

QSizeF PaintedText::layout(qreal width) {
    QFont base;
    if (m_style.fontFamily.isEmpty()) {
        base = TextStyles::regular.builder(m_style.fontSize, m_style.color).font();
    } else {
        base = QFont(m_style.fontFamily);
        // Qt accepts only pixel sizes above zero.
        base.setPixelSize(qMax(1, qRound(m_style.fontSize)));
    }
    m_layout = std::make_unique<QTextLayout>(m_text, base);
    // Keep the shaped glyphs: without it every paint shapes the text again.
    m_layout->setCacheEnabled(true);
    QList<QTextLayout::FormatRange> formats;
    for (int i = 0; i < m_runs.size(); ++i)
        formats.append({int(m_starts[i]), int(m_runs[i].text.size()), formatOf(m_runs[i], base)});
    m_layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);

    const QFontMetricsF metrics(base);
    // A line height is a factor of the font size: 1.5 at size 16 gives steps of 24. At zero the
    // font's own spacing is used. Each line is then centred in its step.
    m_lineStep = m_style.lineHeight > 0 ? m_style.lineHeight * m_style.fontSize : metrics.lineSpacing();
    const qreal ellipsis = metrics.horizontalAdvance(QChar(0x2026));
    qreal y = 0, widest = 0;
    m_lines = 0;
    m_elided = false;
    m_layout->beginLayout();
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid()) break;
        // The width must be set before it is known whether text remains, so the last allowed line
        // always leaves room for the ellipsis.
        const bool last = m_style.maxLines && m_lines + 1 == *m_style.maxLines;
        line.setLineWidth(qMax<qreal>(1, last ? width - ellipsis : width));
        line.setPosition(QPointF(0, y + (m_lineStep - line.height()) / 2));
        ++m_lines;
        y += m_lineStep;
        widest = qMax(widest, line.naturalTextWidth());
        if (last && line.textStart() + line.textLength() < m_text.size()) {
            m_elided = true;
            widest = qMax(widest, line.naturalTextWidth() + ellipsis);
            break;
        }
    }
    m_layout->endLayout();
    if (m_lines == 0) y = m_lineStep;
    // The trailer shares the last line if it fits. At width 200 a last line of 150 and a trailer
    // of 40 make 190 and fit; a trailer of 60 makes 210 and adds a line step.
    if (m_trailing > 0 && !m_elided) {
        const qreal lastWidth = m_lines > 0 ? m_layout->lineAt(m_lines - 1).naturalTextWidth() : 0;
        if (lastWidth + m_trailing <= width) {
            widest = qMax(widest, lastWidth + m_trailing);
        } else {
            y += m_lineStep;  // the trailer takes a line of its own
            widest = qMax(widest, m_trailing);
        }
    }
    m_size = QSizeF(qMin(width, std::ceil(widest)), std::ceil(y));
    return m_size;
}

std::optional<TextRun> PaintedText::runAt(const QPointF& point) const {
    if (!m_layout) return std::nullopt;
    for (int i = 0; i < m_lines; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        // The box ends with the line's text, so a point to the right of it hits no run.
        const QRectF rect(0, line.position().y(), line.naturalTextWidth(), line.height());
        if (!rect.contains(point)) continue;
        const int cursor = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        // Starts ascend, so the first one from the back that is not past the cursor belongs to the
        // run under it.
        for (int r = int(m_runs.size()) - 1; r >= 0; --r)
            if (cursor >= m_starts[r]) return m_runs[r];
    }
    return std::nullopt;
}

// Gives a strip 2 wide at the character's left edge, or an empty rectangle for an offset that is
// on no laid out line, such as one that was cut off.
QRectF PaintedText::rectOf(qsizetype textOffset) const {
    if (!m_layout) return {};
    for (int i = 0; i < m_lines; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (textOffset >= line.textStart() && textOffset < line.textStart() + line.textLength()) {
            const qreal x = line.cursorToX(int(textOffset));
            return QRectF(x, line.position().y(), 2, line.height());
        }
    }
    return {};
}

QRectF PaintedText::runRect(int runIndex) const {
    if (!m_layout || runIndex < 0 || runIndex >= m_runs.size()) return {};
    const qsizetype start = offsetOfRun(runIndex);
    const qsizetype end = start + m_runs[runIndex].text.size();
    for (int i = 0; i < m_lines; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (start >= line.textStart() && start < line.textStart() + line.textLength()) {
            const qreal left = line.cursorToX(int(start));
            // Covers only the part of the run on its first line. A run from 5 to 30 on a line that
            // holds 0 to 19 ends at 20. Text that runs right to left can put the end before the
            // start, hence the minimum and the absolute width.
            const qreal right = line.cursorToX(int(qMin(end, qsizetype(line.textStart() + line.textLength()))));
            return QRectF(qMin(left, right), line.position().y(), qMax<qreal>(2, qAbs(right - left)), line.height());
        }
    }
    return {};
}

// Always gives a usable position, as a drag needs: points above the text give 0, and points below
// it give the end of the last laid out line, which in a cut text is before the end of the text.
int PaintedText::cursorAt(const QPointF& point) const {
    if (!m_layout || m_lines == 0) return 0;
    if (point.y() < 0) return 0;
    for (int i = 0; i < m_lines; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (point.y() < line.position().y() + line.height()) return line.xToCursor(point.x());
    }
    const QTextLine last = m_layout->lineAt(m_lines - 1);
    return last.textStart() + last.textLength();
}

// Takes the ends in either order and turns the layout's separators back into line breaks.
QString PaintedText::slice(int from, int to) const {
    const int start = qMin(from, to), end = qMax(from, to);
    return m_text.mid(start, end - start).replace(QChar::LineSeparator, u'\n');
}

void PaintedText::paint(QPainter& painter, const QPointF& topLeft, std::optional<std::pair<int, int>> selection) const {
    if (!m_layout) return;
    painter.save();
    painter.setPen(m_style.color);
    QList<QTextLayout::FormatRange> selections;
    if (selection && selection->first != selection->second) {
        QTextCharFormat format;
        format.setBackground(QColor(0x0F, 0x76, 0x6E, 70));
        // A selection made backwards is turned round: (9, 4) becomes start 4 and length 5.
        const int start = qMin(selection->first, selection->second);
        selections.append({start, qAbs(selection->second - selection->first), format});
    }
    m_layout->draw(&painter, topLeft, selections);
    if (m_elided && m_lines > 0) {
        const QTextLine line = m_layout->lineAt(m_lines - 1);
        painter.setFont(m_layout->font());
        const QFontMetricsF metrics(m_layout->font());
        // drawText() takes a baseline, so the ascent is added to the line's top.
        painter.drawText(topLeft + QPointF(line.naturalTextWidth(), line.position().y() + metrics.ascent()),
                         QString(QChar(0x2026)));
    }
    painter.restore();
}

}  // namespace shared
