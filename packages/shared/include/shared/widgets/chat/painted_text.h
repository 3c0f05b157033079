#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QTextLayout>

#include "shared/widgets/chat/message_text_widget.h"

class QPainter;

namespace shared {

// The look of a painted message text.
struct PaintedTextStyle {
    qreal fontSize = 16;
    QColor color;
    qreal lineHeight = 0;  // a factor of the font size; 0 keeps the font's own
    std::optional<int> maxLines;
    QString fontFamily;  // empty: the design system's typeface
};

// One message text laid out for painting: the runs of MessageTextWidget as
// one paragraph, wrapped to a width, with an optional blank trailer after the
// last character (the room the time and ticks take on the last line). Hit
// testing a point gives the run under it, so links and mentions take taps.
class PaintedText {
public:
    PaintedText(QList<TextRun> runs, PaintedTextStyle style, qreal trailingWidth = 0);

    // Lays the text out at most `width` wide; returns its size (the widest
    // line and the height, trailer included).
    QSizeF layout(qreal width);
    QSizeF size() const { return m_size; }
    // The run under a point of the laid-out text, or none.
    std::optional<TextRun> runAt(const QPointF& point) const;
    // The rectangle of the first character of the run holding `offset`.
    QRectF rectOf(qsizetype textOffset) const;
    // The box of run `runIndex` on the line of its first character (a link or
    // a mention that wraps is boxed up to the end of that line).
    QRectF runRect(int runIndex) const;
    // The cursor position nearest a point (before the first line: 0; after the last: the end).
    int cursorAt(const QPointF& point) const;
    // The text between two cursor positions, in either order, with line breaks.
    QString slice(int from, int to) const;
    // Paints the text, with the characters between `selection`'s ends on the selection colour.
    void paint(QPainter& painter, const QPointF& topLeft, std::optional<std::pair<int, int>> selection = {}) const;
    bool elided() const { return m_elided; }
    const QString& text() const { return m_text; }
    qsizetype offsetOfRun(int runIndex) const { return m_starts.value(runIndex); }
    const QList<TextRun>& runs() const { return m_runs; }

private:
    QList<TextRun> m_runs;
    QList<qsizetype> m_starts;
    PaintedTextStyle m_style;
    qreal m_trailing = 0;
    QString m_text;
    std::unique_ptr<QTextLayout> m_layout;
    QSizeF m_size;
    int m_lines = 0;
    bool m_elided = false;
    qreal m_lineStep = 0;
};

}  // namespace shared
