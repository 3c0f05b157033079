/*
 * Splits a text with "%{label%}" markers into plain and marked parts, writes them into a
 * QTextDocument, and turns pointer positions back into marked-part indexes for tap callbacks. The
 * parts list is the source for both drawing and hit testing: each search walks it and adds up text
 * lengths to get document positions. So the document must hold as many characters for a part as
 * its stored text has, and a change of text or style has to go through the rebuild. The document's
 * text width is shared by the sizing, resize and paint code.
 */
#include "shared/widgets/images/custom_rich_text_widget.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "shared/theme/app_colors.h"

namespace shared {

namespace {

const QString kValueSeparator = QStringLiteral("||=");

QTextCharFormat formatOf(const TextStyle& style) {
    QTextCharFormat format;
    format.setFont(style.font());
    format.setForeground(style.color);
    return format;
}

}  // namespace

// Turns "Hi %{Bob||=7%}!" into the plain part "Hi ", the marked part "Bob" with index 0 and the
// plain part "!". Marked parts are numbered from 0 in text order, while plain parts carry -1.
QList<RichTextPart> parseRichText(const QString& text) {
    // "%{", then the shortest run without line breaks up to "%}".
    static const QRegularExpression marked(QStringLiteral(R"(%\{([^\n\r]*?)%\})"));
    QList<RichTextPart> parts;
    qsizetype cursor = 0;
    int index = 0;
    auto it = marked.globalMatch(text);
    // Text without a complete marker, the empty text included, still gives one plain part, so the
    // result is never an empty list.
    if (!it.hasNext()) return {RichTextPart{text, false, -1}};
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The plain run is added even when it is empty, so two adjacent markers have an empty part
        // between them.
        parts.append({text.mid(cursor, match.capturedStart() - cursor), false, -1});
        QString label = match.captured(1);
        const qsizetype separator = label.indexOf(kValueSeparator);
        if (separator >= 0) label.truncate(separator);
        // A match starts at the first "%{", so "%{a%{b%}" captures "a%{b"; dropping the inner
        // opener leaves the label "ab".
        label.remove(QStringLiteral("%{"));
        parts.append({label, true, index++});
        cursor = match.capturedEnd();
    }
    parts.append({text.mid(cursor), false, -1});
    return parts;
}

CustomRichTextWidget::CustomRichTextWidget(const QString& text, Options options, QWidget* parent)
    : QWidget(parent), m_parts(parseRichText(text)), m_options(std::move(options)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMouseTracking(tappable());
    build();
}

void CustomRichTextWidget::setText(const QString& text) {
    auto parts = parseRichText(text);
    // Parts are compared after parsing, so a change only in the text behind "||=" inside a marker
    // counts as no change and triggers no relayout.
    if (parts == m_parts) return;
    m_parts = std::move(parts);
    build();
    updateGeometry();
    update();
}

void CustomRichTextWidget::setMarkedStyle(const TextStyle& style) {
    m_options.markedStyle = style;
    build();
    update();
}

void CustomRichTextWidget::build() {
    const TextStyle plain = m_options.style.value_or(TextStyles::medium.style({.color = AppColors::grey.s500}));
    // Without a marked style the labels take the plain one and look like the surrounding text.
    const TextStyle marked = m_options.markedStyle.value_or(plain);
    m_document.clear();
    m_document.setDocumentMargin(0);
    m_document.setDefaultFont(plain.font());
    QTextOption option;
    option.setAlignment(m_options.textAlign);
    // Marked labels keep their words together; one wider than a line breaks anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);

    QTextCursor cursor(&m_document);
    for (const RichTextPart& part : m_parts) {
        if (!part.marked) {
            cursor.insertText(part.text, formatOf(plain));
            continue;
        }
        QString label = part.text;
        // One character replaces one, so the document positions still agree with the lengths of
        // the stored parts. The stored label keeps its ordinary spaces.
        label.replace(u' ', QChar::Nbsp);
        cursor.insertText(label, formatOf(marked));
    }
    updateGeometry();
    update();
}

// Gives the label's box in document coordinates, which are also widget coordinates because
// painting starts at the origin. An unknown index gives an empty rectangle. The result depends on
// the text width set last.
QRectF CustomRichTextWidget::markedPartRect(int index) const {
    int position = 0;
    for (const RichTextPart& part : m_parts) {
        const int length = int(part.text.size());
        if (part.marked && part.index == index) {
            const QTextBlock block = m_document.findBlock(position);
            const QTextLayout* layout = block.layout();
            if (!layout) return {};
            const int inBlock = position - block.position();
            const QTextLine line = layout->lineForTextPosition(inBlock);
            if (!line.isValid()) return {};
            // A label that runs on to another line is cut at the end of its first one: start 10
            // and length 8 on a line holding 15 characters give an end of 15, not 18.
            const int end = qMin(inBlock + length, line.textStart() + line.textLength());
            const qreal x1 = line.cursorToX(inBlock);
            const qreal x2 = line.cursorToX(end);
            return QRectF(x1, line.y(), x2 - x1, line.height()).translated(layout->position());
        }
        position += length;
    }
    return {};
}

int CustomRichTextWidget::markedAt(const QPointF& point) const {
    // ExactHit returns -1 for a point that is not on text, so blank space beside a short line
    // selects nothing.
    const int hit = m_document.documentLayout()->hitTest(point, Qt::ExactHit);
    if (hit < 0) return -1;
    int position = 0;
    for (const RichTextPart& part : m_parts) {
        const int length = int(part.text.size());
        if (part.marked && hit >= position && hit < position + length) return part.index;
        position += length;
    }
    return -1;
}

// Lays the document out at the given width and leaves it at that width, although the method is
// const.
int CustomRichTextWidget::heightForWidth(int width) const {
    m_document.setTextWidth(width);
    return int(std::ceil(m_document.size().height()));
}

QSize CustomRichTextWidget::sizeHint() const {
    const qreal ideal = m_document.idealWidth();
    // Rounds up so that a fractional ideal width such as 80.2 becomes 81 and the text keeps its
    // line breaks.
    const int width = int(std::ceil(qMax<qreal>(ideal, 1)));
    return QSize(width, heightForWidth(width > 0 ? width : 1));
}

QSize CustomRichTextWidget::minimumSizeHint() const { return QSize(0, heightForWidth(qMax(1, width()))); }

void CustomRichTextWidget::resizeEvent(QResizeEvent*) { m_document.setTextWidth(width()); }

void CustomRichTextWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Size queries may have left the document at another width, so the real one is set again
    // before drawing.
    m_document.setTextWidth(width());
    m_document.drawContents(&painter);
}

void CustomRichTextWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!tappable()) return QWidget::mouseMoveEvent(event);
    if (markedAt(event->position()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CustomRichTextWidget::mousePressEvent(QMouseEvent* event) {
    if (!tappable() || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = markedAt(event->position());
    // A press on plain text is ignored, which lets the parent widget handle it.
    if (m_pressed < 0) event->ignore();
}

void CustomRichTextWidget::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = m_pressed;
    // Cleared before the checks, so a release that fails them cannot leave an old press behind. A
    // tap counts only if press and release land on the same marked part.
    m_pressed = -1;
    if (!tappable() || pressed < 0 || markedAt(event->position()) != pressed) return QWidget::mouseReleaseEvent(event);
    QString label;
    for (const RichTextPart& part : m_parts) {
        if (part.marked && part.index == pressed) label = part.text;
    }
    // The label was copied from the parts beforehand, so a text change made by the index callback
    // does not alter what the text callback receives.
    if (m_options.onTapIndex) m_options.onTapIndex(pressed);
    if (m_options.onTapText) m_options.onTapText(label);
}

}  // namespace shared
