/*
 * Implements the text blocks, small painting helpers and step-based card that the card widgets
 * build on. A TextBlock wraps its text once in the constructor, so its size is known during layout
 * and paint() just replays the lines. A PaintedCard collects closures and named areas in card
 * coordinates. Its element() copies the card into shared ownership and wraps it in callbacks for
 * painting, taps and tool tips. Changes made to a card after element() therefore do not reach the
 * element already returned.
 */
#include "painted_card.h"

#include <QPainter>
#include <QTextLine>

#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

namespace conversation::cards {

QFont font(int weight, qreal pixels, bool italic) {
    // The builder asks for a colour, but a QFont carries none, so kDark has no effect on the
    // result.
    QFont f = shared::FontFamily(weight).builder(pixels, kDark).font();
    f.setItalic(italic);
    return f;
}

TextBlock::TextBlock(const QString& text, Style style, qreal width)
    : TextBlock(text, std::move(style), {}, {}, {}, width) {}

// Text and tail are joined into one string so they wrap together; the tail's look is a format
// range over its part of that string. The width is raised to at least 1, which lets callers pass
// the result of a subtraction that went to zero or below.
TextBlock::TextBlock(const QString& text, Style style, const QString& tail, const QFont& tailFont,
                     const QColor& tailColor, qreal width)
    : m_text(text + tail), m_style(std::move(style)), m_width(qMax<qreal>(1, width)) {
    m_layout = std::make_shared<QTextLayout>(m_text, m_style.font);
    if (!tail.isEmpty()) {
        QTextCharFormat format;
        format.setFont(tailFont);
        format.setForeground(tailColor);
        // The range starts where the text ends: a text of 11 characters with a tail of 4 gets
        // start 11, length 4.
        m_layout->setFormats({{int(text.size()), int(tail.size()), format}});
    }
    QTextOption option(m_style.align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    const QFontMetricsF metrics(m_style.font);
    // The font's own line is about 1.2 times its size.
    m_step =
        m_style.lineHeight > 0 ? qMax(metrics.height(), metrics.height() * m_style.lineHeight / 1.2) : metrics.height();
    m_layout->beginLayout();
    qreal widest = 0;
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid()) break;
        // The width must be set first: it decides which characters fall on this line, and the
        // height and text length read below follow from that.
        line.setLineWidth(m_width);
        // Lines sit m_step apart whatever their own height, each centred in its step, so a tail in
        // another font does not disturb the spacing.
        line.setPosition(QPointF(0, m_lines * m_step + (m_step - line.height()) / 2));
        ++m_lines;
        widest = qMax(widest, line.naturalTextWidth());
        if (m_style.maxLines > 0 && m_lines == m_style.maxLines) {
            // Text left over after the last permitted line means the block is cut. The loop stops
            // here, so the remainder is never laid out and paint() takes it from m_text.
            m_elided = line.textStart() + line.textLength() < m_text.size();
            break;
        }
    }
    m_layout->endLayout();
    // The layout can yield one line for an empty string; resetting the count gives an empty block
    // a height of zero.
    if (m_text.isEmpty()) m_lines = 0;
    // A cut block reports the full width because its ellipsised last line may use all of it;
    // otherwise the size shrinks to the widest line, rounded up.
    m_size = QSizeF(m_elided ? m_width : qMin(m_width, std::ceil(widest)), m_lines * m_step);
}

void TextBlock::paint(QPainter& painter, const QPointF& topLeft) const {
    painter.save();
    painter.setPen(m_style.color);
    painter.setFont(m_style.font);
    // Centred lines were positioned within m_width, but callers place the block by its narrower
    // size. With a width of 200 and a size of 120, the text begins 40 in, so the origin moves left
    // by 40 to bring it back to topLeft.
    const QPointF origin = topLeft + QPointF(m_style.align & Qt::AlignHCenter ? -(m_width - m_size.width()) / 2 : 0, 0);
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (m_elided && i == m_layout->lineCount() - 1) {
            // The last line ends in an ellipsis: the rest of the text, cut to the width.
            const QFontMetricsF metrics(m_style.font);
            // simplified() turns line breaks into spaces, so the remainder can be drawn as a
            // single line.
            const QString rest = m_text.mid(line.textStart()).simplified();
            painter.drawText(QRectF(origin.x(), origin.y() + i * m_step, m_width, m_step),
                             Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(rest, Qt::ElideRight, m_width));
        } else {
            line.draw(&painter, origin);
        }
    }
    painter.restore();
}

// t is not clamped: a value outside 0 to 1 runs past the end colours, so callers keep it in range.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void roundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                const std::optional<QColor>& border, qreal borderWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    if (border) {
        painter.setPen(QPen(*border, borderWidth));
        // A pen is centred on the outline, so the box is inset by half the border to keep the
        // stroke inside rect; a border of 1 insets 0.5 on each side.
        const qreal half = borderWidth / 2;
        painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect, radius, radius);
    }
    painter.restore();
}

void paintIcon(QPainter& painter, const QString& file, const QRectF& box, const QColor& color) {
    // The icon is sized from the box's width alone, so callers pass square boxes.
    shared::VectorIcon(QStringLiteral("icons/") + file, color, box.width()).paint(painter, box);
}

void PaintedCard::text(std::shared_ptr<TextBlock> block, const QPointF& at) {
    // The text is recorded before the block is moved into the step; after the move the pointer
    // would be null.
    m_texts << block->text();
    draw([block = std::move(block), at](QPainter& p) { block->paint(p, at); });
}

void PaintedCard::area(QString name, const QRectF& rect, std::function<void()> action, QString toolTip) {
    m_areas.push_back({std::move(name), rect, std::move(action), std::move(toolTip)});
}

// Applies to areas that already exist, so it must follow area(). An unknown name changes nothing,
// and the callback is copied because several areas may share a name.
void PaintedCard::onPressedAt(const QString& name, std::function<void(const QPointF&)> pressedAt) {
    for (Area& a : m_areas)
        if (a.name == name) a.pressedAt = pressedAt;
}

// Returns the first area added under the name, whereas resizeArea changes all that share it.
std::optional<QRectF> PaintedCard::areaRect(const QString& name) const {
    for (const Area& a : m_areas)
        if (a.name == name) return a.rect;
    return std::nullopt;
}

void PaintedCard::resizeArea(const QString& name, const QRectF& rect) {
    for (Area& a : m_areas)
        if (a.name == name) a.rect = rect;
}

void PaintedCard::paint(QPainter& painter, const QPointF& topLeft) const {
    painter.save();
    painter.translate(topLeft);
    for (const auto& step : m_steps) step(painter);
    painter.restore();
}

shared::ChatElement PaintedCard::element() const {
    // The callbacks share this copy and keep it alive, so they stay valid after the original card
    // is gone. It also keeps the pointers returned by areaAt valid.
    auto card = std::make_shared<const PaintedCard>(*this);
    shared::ChatElement element;
    element.size = size;
    element.paint = [card](QPainter& p, const QRectF& r) { card->paint(p, r.topLeft()); };
    // The last area drawn lies on top; places without an action let taps through.
    const auto areaAt = [card](const QPointF& point, bool acting) -> const Area* {
        for (auto it = card->m_areas.rbegin(); it != card->m_areas.rend(); ++it)
            if (it->rect.contains(point) && (acting ? bool(it->action) : !it->toolTip.isEmpty())) return &*it;
        return nullptr;
    };
    if (card->m_areas.empty()) return element;
    element.tap = [areaAt](const QPointF& point) {
        const Area* area = areaAt(point, true);
        if (!area) return false;
        // The action may replace the row that holds this element: run a copy.
        const auto action = area->action;
        // Runs before the action, while area still points into a living card, and gets the point
        // relative to the area's top left corner.
        if (area->pressedAt) area->pressedAt(point - area->rect.topLeft());
        action();
        return true;
    };
    element.takesTap = [areaAt](const QPointF& point) { return areaAt(point, true) != nullptr; };
    element.toolTip = [areaAt](const QPointF& point) {
        const Area* area = areaAt(point, false);
        return area ? area->toolTip : QString();
    };
    return element;
}

}  // namespace conversation::cards
