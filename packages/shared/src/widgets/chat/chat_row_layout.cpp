/*
 * Turns one chat row into painted parts and hit areas with fixed positions. layoutRow() puts any
 * day separator on top, picks a builder by the row's kind, metadata and options, and moves the
 * result into place. Builders measure text and return a Column counted from its own top left
 * corner, so columns can be nested and shifted by moving rectangles alone. Each painting function
 * draws relative to the rectangle it is handed and holds what it needs by value or shared pointer,
 * because it runs after the layout call has returned. Chip measurements travel back through the
 * RowContext.
 */
#include "chat_row_layout.h"

#include "box_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <QTextDocument>

#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/agent_answer.h"
#include "shared/widgets/chat/chat_list_rules.h"

namespace shared::chat_detail {

namespace {
constexpr QColor kAccent = shared::AppColors::secondary.s2;
constexpr QColor kDark = argb(0xFF0A1F1D);
constexpr QColor kGrey = argb(0xFF8A95A4);
constexpr QColor kLine = argb(0xFFD7DCE2);
const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

// An emoji drawn once at a pixel size and kept: colour emoji glyphs are
// scaled bitmaps, too slow to draw anew in every frame.
QImage emojiImage(const QString& emoji, int pixelSize, qreal ratio) {
    // The cache is shared by all callers and has no lock, so this must run on one thread. The key
    // holds the pixel ratio as well, since the same emoji at 14 pixels needs different bitmaps at
    // ratio 1 and 2.
    static QHash<QString, QImage> cache;
    const QString key = emoji + u'/' + QString::number(pixelSize) + u'/' + QString::number(ratio);
    if (const auto it = cache.constFind(key); it != cache.cend()) return *it;
    QFont font(kEmojiFamily);
    font.setPixelSize(pixelSize);
    const QFontMetricsF metrics(font);
    const QSizeF size(std::ceil(metrics.horizontalAdvance(emoji)), std::ceil(metrics.height()));
    // An empty image cannot be painted on, hence at least 1x1. The ratio is set before painting so
    // that the painter works in logical units: 17x20 at ratio 2 becomes 34x40 pixels.
    QImage image((size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font);
        p.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, emoji);
    }
    // The whole cache is emptied once it holds more than 512 pictures, so it peaks at 513. Images
    // already handed out stay valid through implicit sharing.
    if (cache.size() > 512) cache.clear();
    cache.insert(key, image);
    return image;
}

// The width of an emoji at a pixel size, from the kept picture (measuring a
// colour glyph decodes its bitmap every time).
qreal emojiWidth(const QString& emoji, int pixelSize) {
    // Ratio 1 keeps the width independent of the screen, so layout and painting reckon with the
    // same number.
    return emojiImage(emoji, pixelSize, 1).deviceIndependentSize().width();
}

// The picture is drawn at its own size from the left edge of the box and centred only vertically;
// the box doesn't scale or clip it. Asking for the device's ratio gets a bitmap made for that
// screen.
void drawEmoji(QPainter& p, const QString& emoji, int pixelSize, const QRectF& box) {
    const QImage image = emojiImage(emoji, pixelSize, p.device() ? p.device()->devicePixelRatioF() : 1);
    const QSizeF size = image.deviceIndependentSize();
    p.drawImage(QRectF(box.left(), box.center().y() - size.height() / 2, size.width(), size.height()), image);
}

QList<TextRun> plainRuns(const QString& text) {
    TextRun run;
    run.text = text;
    return {run};
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// The colour a share `t` (0 to 1) of the way from `a` to `b`.
QColor mixed(const QColor& a, const QColor& b, qreal t) {
    // Alpha is blended along with the colour channels: halfway from opaque white to an accent with
    // alpha 0.12 it is 0.56.
    const auto at = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(at(a.redF(), b.redF()), at(a.greenF(), b.greenF()), at(a.blueF(), b.blueF()),
                            at(a.alphaF(), b.alphaF()));
}

QFont fontOf(int weight, qreal size) { return FontFamily(weight).builder(size, kDark).font(); }

// A one-line label, cut with an ellipsis to `maxWidth` and shaped once, when
// the row is laid out: painting draws its glyphs as they are.
struct Label {
    QString text;
    QFont font;
    QColor color;
    // Rounded up for layout, while textHeight keeps the exact height, which drawLabel() uses for
    // centring.
    QSizeF size;
    QStaticText shaped;
    qreal textHeight = 0;
};

Label label(const QString& text, int weight, qreal fontSize, const QColor& color, qreal maxWidth) {
    const QFont font = fontOf(weight, fontSize);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth);
    QStaticText shaped(shown);
    // Plain text stops names that contain markup characters from being read as rich text.
    shaped.setTextFormat(Qt::PlainText);
    // Preparing with the font that drawLabel() sets later avoids a second shaping at the first
    // paint.
    shaped.prepare(QTransform(), font);
    return {shown,           font, color, QSizeF(std::ceil(shaped.size().width()), std::ceil(metrics.height())), shaped,
            metrics.height()};
}

// Draws a label in a box, centred vertically and, unless `align` says left, horizontally.
void drawLabel(QPainter& p, const Label& l, const QRectF& box, Qt::Alignment align = Qt::AlignLeft) {
    p.setFont(l.font);
    p.setPen(l.color);
    const qreal width = l.shaped.size().width();
    const qreal x = align & Qt::AlignHCenter ? box.center().x() - width / 2 : box.left();
    p.drawStaticText(QPointF(x, box.center().y() - l.textHeight / 2), l.shaped);
}

Part labelPart(const Label& l, const QPointF& at) {
    return {QRectF(at, l.size), [l](QPainter& p, const QRectF& r, const PaintContext&) { drawLabel(p, l, r); }};
}

void roundedBox(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& border = QColor()) {
    BoxPainter::fill(p, r, Corners::all(radius), fill);
    if (border.isValid()) BoxPainter::stroke(p, r, Corners::all(radius), border);
}

// A column of parts built top to bottom inside a row.
struct Column {
    std::vector<Part> parts;
    std::vector<Hit> hits;
    qreal width = 0;
    qreal height = 0;

    // Takes the parts and hits out of `other` but leaves its width and height as they were, and
    // doesn't change this column's size either. Hits move with the parts, so taps keep matching
    // what is drawn.
    void add(Column&& other, qreal x, qreal y) {
        for (Part& part : other.parts) {
            part.rect.translate(x, y);
            parts.push_back(std::move(part));
        }
        for (Hit& hit : other.hits) {
            hit.rect.translate(x, y);
            hits.push_back(std::move(hit));
        }
    }
    void translate(qreal dx, qreal dy) {
        for (Part& part : parts) part.rect.translate(dx, dy);
        for (Hit& hit : hits) hit.rect.translate(dx, dy);
    }
};

// Columns one under another with a gap before each (the first gap is
// ignored), aligned to the start or the end edge.
Column stack(std::vector<std::pair<qreal, Column>>&& items, bool endAligned) {
    Column out;
    // The full width must be known before the first column is placed, since end alignment counts
    // from it: with widths 100 and 60 the second column starts at x 40.
    for (const auto& item : items) out.width = qMax(out.width, item.second.width);
    qreal y = 0;
    bool first = true;
    for (auto& [gap, column] : items) {
        // An empty column is skipped together with its gap. One without parts but with a height
        // still takes up room, which is how a chip row that is shrinking away keeps its place.
        if (column.parts.empty() && column.height <= 0) continue;
        if (!first) y += gap;
        first = false;
        const qreal h = column.height, x = endAligned ? out.width - column.width : 0;
        out.add(std::move(column), x, y);
        y += h;
    }
    out.height = y;
    return out;
}

Column labelColumn(const Label& l, qreal x = 0, qreal y = 0) {
    Column c;
    c.parts.push_back(labelPart(l, {x, y}));
    c.width = x + l.size.width();
    c.height = y + l.size.height();
    return c;
}

// The meta line: pin, pencil, the time and, on own rows, the status mark.
struct Meta {
    Label time;
    bool pinned = false;
    bool edited = false;
    std::optional<StatusMark> mark;
    QColor color;
    QColor markColor;
    QSizeF size;
};

Meta metaOf(const ChatRow& row, bool mine, const std::optional<QColor>& color) {
    Meta meta;
    // A missing key gives an invalid QVariant, which isn't equal to true, so an unset flag reads
    // as off.
    meta.pinned = row.meta(QStringLiteral("pinned")) == QVariant(true);
    meta.edited = row.meta(QStringLiteral("edited")) == QVariant(true);
    meta.color = color.value_or(MessageMetaWidget::defaultColor());
    meta.time = label(MessageMetaWidget::formatTime(row.createdAt), 400, 12, meta.color, 200);
    // Widths are summed from the exact text width and rounded up once at the end. An own, edited
    // row with a time 28.4 wide needs 28.4 + 15 + 20 = 63.4, so 64.
    qreal width = meta.time.shaped.size().width();
    if (meta.pinned) width += 15;
    if (meta.edited) width += 15;
    if (mine) {
        const ResolvedStatus status = MessageMetaWidget::resolvedStatus(row);
        meta.mark = MessageMetaWidget::mark(status);
        meta.markColor = MessageMetaWidget::markColor(status, color, meta.color);
        width += 4 + 16;
    }
    meta.size = QSizeF(std::ceil(width), 16);
    return meta;
}

void paintMark(QPainter& p, StatusMark mark, const QRectF& box, const QColor& color) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Marks are drawn around the centre of the box; the widest reaches about 7 to each side with
    // its pen and so fits the 16 units metaOf() allows for.
    const QPointF c = box.center();
    switch (mark) {
        case StatusMark::clock:
            p.drawEllipse(c, 5.5, 5.5);
            p.drawLine(c, c + QPointF(0, -3.5));
            p.drawLine(c, c + QPointF(2.5, 0));
            break;
        case StatusMark::exclamation:
            p.setBrush(color);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c, 6.5, 6.5);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 0.8));
            p.drawPoint(c + QPointF(0, 3.2));
            break;
        case StatusMark::singleTick:
            p.drawPolyline(QPolygonF({c + QPointF(-4.5, 0.5), c + QPointF(-1.5, 3.5), c + QPointF(4.5, -3.5)}));
            break;
        case StatusMark::doubleTick:
            p.drawPolyline(QPolygonF({c + QPointF(-6.5, 0.5), c + QPointF(-3.5, 3.5), c + QPointF(2.5, -3.5)}));
            // The second tick's short arm starts late, at x -1, so that it doesn't cross the first
            // tick.
            p.drawPolyline(QPolygonF({c + QPointF(-1, 2.5), c + QPointF(0, 3.5), c + QPointF(6.5, -3.5)}));
            break;
    }
}

Part metaPart(const Meta& meta, const QPointF& at) {
    return {QRectF(at, meta.size), [meta](QPainter& p, const QRectF& r, const PaintContext&) {
                qreal x = r.left();
                // The steps taken here (15 for each sign, 4 before a mark 16 wide) have to match
                // the width added up in metaOf(), or the mark would run out of the part's
                // rectangle.
                const QPointF mid(0, r.center().y());
                p.setPen(QPen(meta.color, 1.2));
                p.setBrush(Qt::NoBrush);
                if (meta.pinned) {  // a pin: a head and a needle
                    p.drawEllipse(QPointF(x + 6, mid.y() - 2), 3, 3);
                    p.drawLine(QPointF(x + 6, mid.y() + 1), QPointF(x + 6, mid.y() + 6));
                    x += 15;
                }
                if (meta.edited) {  // a pencil
                    p.drawLine(QPointF(x + 2, mid.y() + 5), QPointF(x + 10, mid.y() - 3));
                    p.drawLine(QPointF(x + 2, mid.y() + 5), QPointF(x + 1, mid.y() + 6));
                    x += 15;
                }
                drawLabel(p, meta.time, QRectF(x, r.top(), meta.time.size.width(), r.height()));
                x += meta.time.shaped.size().width();
                if (meta.mark) paintMark(p, *meta.mark, QRectF(x + 4, r.top(), 16, r.height()), meta.markColor);
            }};
}

// The reaction chips, wrapping, aligned to one edge.
Column naturalChips(const QList<MessageReaction>& reactions, qreal maxWidth, bool endAligned) {
    Column column;
    if (reactions.isEmpty()) return column;
    struct Chip {
        MessageReaction reaction;
        QSizeF size;
        Label count;
    };
    QList<QList<Chip>> lines{{}};
    qreal lineWidth = 0;
    for (const MessageReaction& r : reactions) {
        // There are 8 on both sides of the emoji, and 4 before a count. With an emoji 17 wide and
        // a count 7 wide the chip is 8 + 17 + 8 + 4 + 7 = 44.
        qreal w = 8 + emojiWidth(r.emoji, 14) + 8;
        Label count;
        if (r.count > 1) {
            count = label(QString::number(r.count), 500, 12, r.mine ? kAccent : argb(0xFF4B5563), 80);
            w += 4 + count.shaped.size().width();
        }
        const QSizeF size(std::ceil(w), 23);
        // Wraps before a chip that would pass the limit: with 100 available, two chips of 44 take
        // 92 and the third goes to a new line. A chip wider than the limit still gets placed,
        // alone, because an empty line never wraps.
        if (!lines.last().isEmpty() && lineWidth + 4 + size.width() > maxWidth) {
            lines.append(QList<Chip>());
            lineWidth = 0;
        }
        lineWidth += (lines.last().isEmpty() ? 0 : 4) + size.width();
        lines.last().append({r, size, count});
    }
    qreal y = 0;
    for (const QList<Chip>& line : lines) {
        // Starting at -4 cancels the gap counted after the last chip: two chips of 44 give -4 + 48
        // + 48 = 92.
        qreal total = -4;
        for (const Chip& chip : line) total += chip.size.width() + 4;
        column.width = qMax(column.width, total);
        qreal x = endAligned ? maxWidth - total : 0;
        for (const Chip& chip : line) {
            const QRectF rect(QPointF(x, y), chip.size);
            const MessageReaction r = chip.reaction;
            column.parts.push_back(
                {rect, [r, count = chip.count](QPainter& p, const QRectF& box, const PaintContext& c) {
                     // Scale and selection are asked for at paint time by emoji, so chips can
                     // animate without a new layout; without the callbacks the chip shows its
                     // final state.
                     const qreal s = c.chipScale ? c.chipScale(r.emoji) : 1;
                     // A scale of zero would leave the painter with a transform that can't be
                     // inverted, and nothing would show anyway.
                     if (s <= 0.001) return;
                     p.save();
                     // Moving the origin to the centre makes the chip grow from its middle.
                     p.translate(box.center());
                     p.scale(s, s);
                     const QRectF at = box.translated(-box.center());
                     const qreal radius = at.height() / 2;
                     // The user's own chip turns to the accent over 200 ms.
                     const qreal own = c.chipSelected ? c.chipSelected(r.emoji, r.mine) : (r.mine ? 1 : 0);
                     roundedBox(p, at, radius, mixed(Qt::white, withAlpha(kAccent, 0.12), own),
                                mixed(kLine, kAccent, own));
                     const qreal ew = emojiWidth(r.emoji, 14);
                     drawEmoji(p, r.emoji, 14, QRectF(at.left() + 8, at.top(), ew + 1, at.height()));
                     if (r.count > 1) drawLabel(p, count, QRectF(at.left() + 8 + ew + 4, at.top(), 40, at.height()));
                     p.restore();
                 }});
            Hit hit;
            hit.kind = Hit::Kind::chip;
            // The tap area is the full chip, whatever scale it is drawn at.
            hit.rect = rect;
            hit.reaction = r;
            column.hits.push_back(hit);
            x += chip.size.width() + 4;
        }
        y += 23 + 4;
    }
    column.height = y - 4;
    if (endAligned) {
        // Chips were placed against maxWidth; shift them so the column starts at 0.
        column.translate(-(maxWidth - column.width), 0);
    }
    return column;
}

// The chip row of a row: its chips, in the box the row gives them while it
// changes size, anchored at the top corner of their edge and never clipped.
Column chipsColumn(const QList<MessageReaction>& reactions, qreal maxWidth, bool endAligned, const RowContext& ctx) {
    Column column = naturalChips(reactions, maxWidth, endAligned);
    // Written through a const context, so that layoutRow() can report the size the chips want
    // apart from the size they are given now.
    ctx.chipsNatural = QSizeF(column.width, column.height);
    if (ctx.chipsBox) {
        // Right edges are lined up: chips 92 wide in a box of 50 move 42 to the left and stick out
        // on that side.
        if (endAligned) column.translate(ctx.chipsBox->width() - column.width, 0);
        column.width = ctx.chipsBox->width();
        column.height = ctx.chipsBox->height();
    }
    return column;
}

// Whether a row shows a chip row: it has reactions, or its row is still shrinking away.
bool showsChips(const QList<MessageReaction>& reactions, const RowContext& ctx) {
    return !reactions.isEmpty() || ctx.chipsBox.has_value();
}

// The forwarded label and the reply quote above a message, at most `maxWidth` wide.
Column quoteColumn(const ChatRow& row, const ChatWidget::Options& options, qreal maxWidth) {
    Column column;
    const QVariant forwarded = row.meta(QStringLiteral("forwarded"));
    const QVariant reply = row.meta(QStringLiteral("replyTo"));
    // Only a value of exactly the expected type counts; anything else is treated as missing.
    const bool hasForwarded = forwarded.metaType() == QMetaType::fromType<ForwardedFrom>();
    const bool hasReply = reply.metaType() == QMetaType::fromType<ReplyQuote>();
    if (hasForwarded) {
        const QString name = forwarded.value<ForwardedFrom>().senderName.trimmed();
        const QString text =
            name.isEmpty() ? tr(QStringLiteral("forwarded")) : tr(QStringLiteral("forwarded_from")) + u' ' + name;
        const Label l = label(text, name.isEmpty() ? 500 : 600, 13, kAccent, maxWidth - 19);
        column.parts.push_back(
            {QRectF(0, 0, 15, l.size.height()), [](QPainter& p, const QRectF& r, const PaintContext&) {
                 // A forward arrow.
                 p.setPen(QPen(kAccent, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                 const QPointF c = r.center();
                 p.drawLine(c + QPointF(-5, 3), c + QPointF(5, 0));
                 p.drawLine(c + QPointF(1, -4), c + QPointF(5, 0));
                 p.drawLine(c + QPointF(1, 4), c + QPointF(5, 0));
             }});
        column.parts.push_back(labelPart(l, QPointF(19, 0)));
        column.width = 19 + l.size.width();
        column.height = l.size.height();
    }
    if (hasReply) {
        const ReplyQuote quote = reply.value<ReplyQuote>();
        if (hasForwarded) column.height += 6;
        // There are 19 before the text, the first 3 of them covered by the bar, and 8 after it, so
        // 260 leaves 233.
        const qreal inner = maxWidth - 8 - 3 - 8 - 8;
        const Label author = label(quote.authorName, 500, 13, kAccent, inner);
        PaintedText preview(plainRuns(quote.previewText), PaintedTextStyle{14, kGrey, 0, 2, {}});
        const QSizeF previewSize = preview.layout(inner);
        const qreal w = 8 + 3 + 8 + qMax(author.size.width(), previewSize.width()) + 8;
        const QRectF box(0, column.height, qMin(maxWidth, w), 6 + author.size.height() + 2 + previewSize.height() + 6);
        // The painting function and the hit both need the text to stay alive, so they share it.
        auto shared = std::make_shared<PaintedText>(std::move(preview));
        column.parts.push_back(
            {box, [author, shared](QPainter& p, const QRectF& r, const PaintContext&) {
                 roundedBox(p, r, 8, withAlpha(kAccent, 0.08));
                 BoxPainter::fill(p, QRectF(r.left(), r.top(), 3, r.height()), Corners::all(2), kAccent);
                 drawLabel(p, author,
                           QRectF(r.left() + 11 + 8, r.top() + 6, author.size.width(), author.size.height()));
                 shared->paint(p, QPointF(r.left() + 19, r.top() + 6 + author.size.height() + 2));
             }});
        {
            // The whole box takes taps; only a quote with a seq does something with them.
            Hit hit;
            hit.kind = Hit::Kind::quote;
            hit.rect = box;
            if (options.onFocusMessage) hit.seq = quote.seq;
            hit.text = shared;
            // Counted from the corner of the hit's rectangle, so moving the rectangle is enough;
            // the numbers are those the painting function uses.
            hit.textOrigin = QPointF(19, 6 + author.size.height() + 2);
            column.hits.push_back(hit);
        }
        column.width = qMax(column.width, box.width());
        column.height = box.bottom();
    }
    return column;
}

// The text comes back unmeasured: layout() has to be called before its size is read or a part is
// made from it.
std::shared_ptr<PaintedText> messageText(const ChatRow& row, const ChatWidget::Options& options, qreal fontSize,
                                         QColor color, qreal trailing, qreal lineHeight = 0) {
    return std::make_shared<PaintedText>(
        MessageTextWidget::runs(row.text.value_or(QString()), mentionsOf(row), bool(options.onMentionTap)),
        PaintedTextStyle{fontSize, color, lineHeight, std::nullopt, {}}, trailing);
}

// "red green blue" gives "RG", "red" gives "R", and a name of only spaces gives "?".
QString initialsOf(const QString& name) {
    QString out;
    for (const QString& part : name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        out += part.left(1).toUpper();
        if (out.size() >= 2) break;
    }
    return out.isEmpty() ? QStringLiteral("?") : out;
}

// Leaves out the block's `editor`, so a caller that needs it must read it first, as layoutRow()
// does for post cards.
Column blockColumn(Block&& block) {
    Column column;
    column.parts = std::move(block.parts);
    column.hits = std::move(block.hits);
    column.width = block.size.width();
    column.height = block.size.height();
    return column;
}

Column elementColumn(const ChatElement& element) { return blockColumn(elementBlock(element)); }

Column defaultView(const ChatRow& row, const RowContext& ctx, qreal maxWidth) {
    const auto& options = *ctx.options;
    // A builder may decline by returning nothing; the row then falls through to being shown as
    // text.
    if (row.kind == ChatRowKind::custom && options.customRowBuilder)
        if (auto element = options.customRowBuilder(row, maxWidth)) return elementColumn(*element);
    if (row.kind == ChatRowKind::image || row.kind == ChatRowKind::file)
        return blockColumn(attachmentBlock(row, ctx, maxWidth));
    Column column;
    auto text = messageText(row, options, 16, kDark, 0);
    text->layout(maxWidth);
    column.parts.push_back(textPart(text, {0, 0}));
    column.hits.push_back(textHit(text, {0, 0}));
    column.width = text->size().width();
    column.height = text->size().height();
    return column;
}

// The quote above a view (at most 260 wide), aligned to the row's side.
Column quotedAbove(const ChatRow& row, const RowContext& ctx, Column&& view) {
    Column quote = quoteColumn(row, *ctx.options, 260);
    if (quote.parts.empty()) return std::move(view);
    Column column;
    column.width = qMax(quote.width, view.width);
    const qreal quoteX = ctx.mine ? column.width - quote.width : 0;
    const qreal viewX = ctx.mine ? column.width - view.width : 0;
    const qreal quoteHeight = quote.height;
    column.add(std::move(quote), quoteX, 0);
    column.add(std::move(view), viewX, quoteHeight + 4);
    column.height = quoteHeight + 4 + view.height;
    return column;
}

struct Joins {
    bool newDay = false;
    bool previous = false;
    bool next = false;
    bool textAbove = false;
    bool textBelow = false;
};

Joins joinsOf(const ChatRow& row, const RowContext& ctx) {
    Joins j;
    // A separator callback in the options decides alone when set; otherwise the first row or a
    // change of local day starts a new one.
    j.newDay = ctx.options->separatorAbove
                   ? ctx.options->separatorAbove(row, ctx.previous)
                   : !ctx.previous || !ChatListRules::isSameDay(ChatListRules::localTime(*ctx.previous),
                                                                ChatListRules::localTime(row));
    if (ctx.options->isPeopleChat) {
        // A separator breaks the join with the row above. The kinds of the neighbours are read
        // only once joins() has said yes, so it must say no for a null neighbour.
        j.previous = !j.newDay && ChatListRules::joins(ctx.previous, &row);
        j.next = ChatListRules::joins(&row, ctx.next);
        j.textAbove = j.previous && ctx.previous->kind == ChatRowKind::text && row.kind == ChatRowKind::text;
        j.textBelow = j.next && ctx.next->kind == ChatRowKind::text && row.kind == ChatRowKind::text;
    }
    return j;
}

// The day separator standing above a row; its height.
qreal addSeparator(RowLayout& layout, const ChatRow& row, const ChatWidget::Options& options, qreal width) {
    const QString text = options.separatorText ? options.separatorText(row)
                                               : ChatListRules::formatDateSeparator(ChatListRules::localTime(row));
    if (options.isPeopleChat) {
        const Label l = label(text, 500, 13, argb(0xFF374151), width - 40);
        // There are 12 on each side of the label and 8 above and below the pill: a 60x16 label in
        // a row 400 wide gives a pill of 84x24 at x 158, and 40 is returned.
        const QRectF pill((width - l.size.width() - 24) / 2, 8, l.size.width() + 24, l.size.height() + 8);
        const QColor fill = options.isDesktop ? QColor(Qt::white) : withAlpha(Qt::white, 0.8);
        layout.parts.push_back({pill, [l, fill](QPainter& p, const QRectF& r, const PaintContext&) {
                                    roundedBox(p, r, r.height() / 2, fill);
                                    drawLabel(p, l, r, Qt::AlignHCenter);
                                }});
        return pill.bottom() + 8;
    }
    const bool desktop = options.isDesktop;
    const Label l = label(text, desktop ? 600 : 400, 12, kGrey, width - 100);
    const qreal side = desktop ? 24 : 0, above = desktop ? 10 : 12, below = desktop ? 6 : 12;
    const QRectF band(side, above, width - 2 * side, l.size.height());
    layout.parts.push_back({band, [l, desktop](QPainter& p, const QRectF& r, const PaintContext&) {
                                // Each line stops 12 short of the label: in a band 400 wide a
                                // label of 60 leaves lines of 158.
                                const qreal lineWidth = (r.width() - l.size.width() - 24) / 2;
                                p.setPen(QPen(kLine, desktop ? 1 : 0.5));
                                const qreal y = r.center().y();
                                p.drawLine(QPointF(r.left(), y), QPointF(r.left() + lineWidth, y));
                                p.drawLine(QPointF(r.right() - lineWidth, y), QPointF(r.right(), y));
                                drawLabel(p, l, r, Qt::AlignHCenter);
                            }});
    return band.bottom() + below;
}

// The people-chat bubble of a text row.
Column peopleBubble(const ChatRow& row, const RowContext& ctx, const Joins& j, qreal maxWidth) {
    const auto& options = *ctx.options;
    const bool mine = ctx.mine;
    Column column;
    const QColor metaColor = ChatBubbleColors::meta(mine);
    std::optional<QString> name;
    // The name stands only over the first of a run of joined messages from someone else.
    if (!mine && !j.previous && options.senderNameOf)
        if (auto n = options.senderNameOf(row); n && !n->isEmpty()) name = *n;
    // Built first because a quote rules out the big emoji form. The 22 is the side padding of 12
    // and 10 at scale 1.
    Column quote = quoteColumn(row, options, maxWidth - 22);
    const QList<MessageReaction> reactions = reactionsOf(row);
    const std::optional<qreal> jumbo =
        quote.parts.empty() ? jumboEmojiSize(row.text.value_or(QString())) : std::nullopt;
    if (jumbo) {
        // Big emoji have no bubble: name, emoji, a dark pill with the meta line and the chips are
        // stacked instead. Without a name the gap of 2 before the emoji falls away, and an empty
        // chip column loses its gap of 4.
        std::vector<std::pair<qreal, Column>> lines;
        if (name)
            lines.emplace_back(0, labelColumn(label(*name, 700, 13.5, ColorUtils::colorForString(*name), maxWidth)));
        Column emoji;
        const QString trimmed = row.text->trimmed();
        const int pixels = qRound(*jumbo);
        // Line height 1.15 of the big size.
        const QSizeF size(std::ceil(qMin(maxWidth, emojiWidth(trimmed, pixels))), std::ceil(*jumbo * 1.15));
        emoji.parts.push_back(
            {QRectF(QPointF(0, 0), size), [trimmed, pixels](QPainter& p, const QRectF& r, const PaintContext&) {
                 drawEmoji(p, trimmed, pixels, r);
             }});
        emoji.width = size.width();
        emoji.height = size.height();
        lines.emplace_back(2, std::move(emoji));
        const Meta meta = metaOf(row, mine, QColor(Qt::white));
        Column pill;
        const QRectF pillBox(0, 0, meta.size.width() + 14, meta.size.height() + 4);
        pill.parts.push_back({pillBox, [](QPainter& p, const QRectF& r, const PaintContext&) {
                                  roundedBox(p, r, r.height() / 2, withAlpha(Qt::black, 0.35));
                              }});
        pill.parts.push_back(metaPart(meta, QPointF(7, 2)));
        pill.width = pillBox.width();
        pill.height = pillBox.height();
        lines.emplace_back(2, std::move(pill));
        lines.emplace_back(4, chipsColumn(reactions, maxWidth, mine, ctx));
        return stack(std::move(lines), mine);
    }

    // The tail belongs to the last text bubble of a run, and the desktop has none.
    const ChatBubbleBorder border{mine, !j.textBelow && !options.isDesktop, j.textAbove, j.textBelow};
    const qreal padL = 12 * ctx.scale, padT = 7 * ctx.scale, padR = 10 * ctx.scale, padB = 7 * ctx.scale;
    const qreal inner = maxWidth - padL - padR;
    Column content;
    qreal y = 0;
    if (name) {
        const Label l = label(*name, 700, 13.5, ColorUtils::colorForString(*name), inner);
        content.parts.push_back(labelPart(l, {0, 0}));
        content.width = l.size.width();
        y = l.size.height() + 2;
    }
    if (!quote.parts.empty()) {
        const qreal h = quote.height;
        content.width = qMax(content.width, quote.width);
        content.add(std::move(quote), 0, y);
        y += h + 6;
    }
    const Meta meta = metaOf(row, mine, metaColor);
    const bool chipsShown = showsChips(reactions, ctx);
    // Without chips the meta line sits in the bottom right corner of the text, so the text is told
    // to keep its width plus 8 free. With chips the meta line moves down beside them and the text
    // needs no room for it.
    auto text = messageText(row, options, 16, kDark, chipsShown ? 0 : meta.size.width() + 8);
    text->layout(inner);
    content.parts.push_back(textPart(text, {0, y}));
    content.hits.push_back(textHit(text, {0, y}));
    content.width = qMax(content.width, text->size().width());
    y += text->size().height();
    if (!chipsShown) {
        // Must come after the name, quote and text have set the width, so that the meta line ends
        // at the right edge of the widest one.
        const qreal metaX = content.width - meta.size.width();
        content.parts.push_back(metaPart(meta, QPointF(metaX, y - meta.size.height())));
    } else {
        Column chips = chipsColumn(reactions, inner - meta.size.width() - 10, false, ctx);
        // Chips and meta line share a bottom edge: two lines of chips are 23 + 4 + 23 = 50 high,
        // so a meta line of 16 starts 34 below their top.
        const qreal lineHeight = qMax(chips.height, meta.size.height());
        content.width = qMax(content.width, chips.width + 10 + meta.size.width());
        const qreal chipsHeight = chips.height;
        content.add(std::move(chips), 0, y + 6 + lineHeight - chipsHeight);
        content.parts.push_back(
            metaPart(meta, QPointF(content.width - meta.size.width(), y + 6 + lineHeight - meta.size.height())));
        y += 6 + lineHeight;
    }
    content.height = y;
    const QRectF box(0, 0, content.width + padL + padR, content.height + padT + padB);
    // The tail needs 7 beside the box. For others that room is on the left and moves the box; for
    // own messages it is on the right, where only the column gets wider.
    const qreal shift = mine ? 0 : (border.tail ? 7 : 0);
    column.parts.push_back(
        {box.translated(shift, 0), [border, mine](QPainter& p, const QRectF& r, const PaintContext&) {
             // Shadow, box and spur are all taken from this one snapped rectangle, so they line up
             // with each other.
             const QRectF box = BoxPainter::snapped(p, r);
             const auto [tl, tr, br, bl] = border.cornerRadii();
             const Corners corners{tl, tr, br, bl};
             const QPainterPath spur = border.spur(box);
             // The shadow half a pixel lower shows only under the bubble's foot.
             const QColor shadow = withAlpha(Qt::black, 0.06);
             BoxPainter::fill(p, box.translated(0, 0.5), corners, shadow, BoxPainter::Part::bottom);
             if (!spur.isEmpty()) p.fillPath(spur.translated(0, 0.5), shadow);
             BoxPainter::fill(p, box, corners, ChatBubbleColors::fill(mine));
             if (!spur.isEmpty()) p.fillPath(spur, ChatBubbleColors::fill(mine));
         }});
    column.add(std::move(content), shift + padL, padT);
    column.width = box.width() + (border.tail ? 7 : 0);
    column.height = box.height();
    return column;
}

// The row's quote, a gap of 8 and its text laid out at most `width` wide.
Column quoteAndText(const ChatRow& row, const ChatWidget::Options& options, std::shared_ptr<PaintedText> text,
                    qreal width) {
    Column column;
    Column quote = quoteColumn(row, options, width);
    qreal y = 0;
    if (!quote.parts.empty()) {
        y = quote.height + 8;
        column.width = quote.width;
        column.add(std::move(quote), 0, 0);
    }
    text->layout(width);
    column.parts.push_back(textPart(text, {0, y}));
    column.hits.push_back(textHit(text, {0, y}));
    column.width = qMax(column.width, text->size().width());
    column.height = y + text->size().height();
    return column;
}

// The user's own text bubble and the agent's answer outside people chats.
Column plainBubble(const ChatRow& row, const RowContext& ctx, qreal maxWidth) {
    const auto& options = *ctx.options;
    Column column;
    if (!ctx.mine) {
        // The document is held by the painting function, so it lives as long as the part does.
        // This branch adds no hits.
        auto doc = std::shared_ptr<QTextDocument>(AgentAnswer::document(row.text.value_or(QString()), maxWidth - 32));
        // Narrows the document to its text, plus 1 so that rounding doesn't wrap a line anew: with
        // 400 available, an ideal width of 120 gives a box of 121 + 32 = 153.
        doc->setTextWidth(qMin(maxWidth - 32, doc->idealWidth() + 1));
        const QRectF box(0, 0, doc->size().width() + 32, doc->size().height() + 24);
        column.parts.push_back({box, [doc](QPainter& p, const QRectF& r, const PaintContext&) {
                                    const Corners corners{16, 16, 16, 4};
                                    BoxPainter::fill(p, r.translated(2, 4), corners, withAlpha(Qt::black, 0.05));
                                    BoxPainter::fill(p, r, corners, Qt::white);
                                    BoxPainter::stroke(p, r, corners, argb(0xFFE5E7EB));
                                    p.save();
                                    p.translate(r.left() + 16, r.top() + 12);
                                    doc->drawContents(&p);
                                    p.restore();
                                }});
        column.width = box.width();
        column.height = box.height();
        return column;
    }
    const qreal inner = maxWidth - 32;
    Column body = quoteAndText(row, options, messageText(row, options, 16, kDark, 0), inner);
    const Meta meta = metaOf(row, true, std::nullopt);
    // A short text still gets room for the meta line. With a body of 30x20 and a meta line of
    // 64x16 the body becomes 64x42 and the box 96x66.
    body.width = qMax(body.width, meta.size.width());
    const qreal y = body.height + 6;
    body.parts.push_back(metaPart(meta, QPointF(body.width - meta.size.width(), y)));
    body.height = y + meta.size.height();
    const QRectF box(0, 0, body.width + 32, body.height + 24);
    column.parts.push_back({box, [](QPainter& p, const QRectF& r, const PaintContext&) {
                                // Corners run top left, top right, bottom right, bottom left, so
                                // the tight corner of an own bubble is at the bottom right.
                                BoxPainter::fill(p, r, {16, 16, 4, 16}, withAlpha(argb(0xFF0D9488), 0.10));
                            }});
    column.add(std::move(body), 16, 12);
    column.width = box.width();
    column.height = box.height();
    return column;
}

// The desktop row of other lists: avatar, header and message box.
Column desktopRow(const ChatRow& row, const RowContext& ctx, qreal width) {
    const auto& options = *ctx.options;
    const bool mine = ctx.mine;
    Column column;
    // The 48 is the margin of 24 on both sides, the 42 the avatar with its gap. In a list 600 wide
    // own boxes may be 552 wide and others 510; at 1000 the limits of 560 and 598 apply.
    const qreal maxBox = qMin(mine ? 560.0 : 640.0 - 42, width - 48 - (mine ? 0 : 42));
    Column box = quoteAndText(
        row, options, messageText(row, options, 14, mine ? argb(0xFF0B2A22) : argb(0xFF111827), 0, 1.5), maxBox - 26);
    const QRectF frame(0, 0, box.width + 26, box.height + 18);
    Column message;
    message.parts.push_back({frame, [mine](QPainter& p, const QRectF& r, const PaintContext&) {
                                 if (mine) {
                                     BoxPainter::fill(p, r, {14, 4, 14, 14}, argb(0xFFDCEFE7));
                                 } else {
                                     BoxPainter::fill(p, r, {4, 14, 14, 14}, Qt::white);
                                     BoxPainter::stroke(p, r, {4, 14, 14, 14}, kLine);
                                 }
                             }});
    message.add(std::move(box), 13, 9);
    message.width = frame.width();
    message.height = frame.height();
    const QList<MessageReaction> reactions = reactionsOf(row);
    // Own rows have no avatar or header; the meta line and chips hang under the box at its right
    // edge.
    if (mine) {
        qreal y2 = 0;
        column.width = message.width;
        const qreal h = message.height;
        column.add(std::move(message), 0, 0);
        y2 = h + 4;
        const Meta meta = metaOf(row, true, std::nullopt);
        column.parts.push_back(metaPart(meta, QPointF(column.width - meta.size.width(), y2)));
        y2 += meta.size.height();
        if (showsChips(reactions, ctx)) {
            Column chips = chipsColumn(reactions, column.width, true, ctx);
            const qreal ch = chips.height;
            column.add(std::move(chips), column.width - chips.width, y2 + 4);
            y2 += 4 + ch;
        }
        column.height = y2;
        return column;
    }
    const QString name = options.senderNameOf ? options.senderNameOf(row).value_or(QString()) : QString();
    // Without a name the avatar shows "?" and the header is the time alone.
    const QString initials = initialsOf(name);
    const QColor avatarColor = ColorUtils::colorForString(name);
    column.parts.push_back({QRectF(0, 0, 32, 32), [initials = label(initials, 800, 11, Qt::white, 32), avatarColor](
                                                      QPainter& p, const QRectF& r, const PaintContext&) {
                                p.setPen(Qt::NoPen);
                                p.setBrush(avatarColor);
                                p.drawEllipse(r);
                                drawLabel(p, initials, r, Qt::AlignHCenter);
                            }});
    const QString time = MessageMetaWidget::formatTime(row.createdAt);
    qreal x = 42;
    if (!name.isEmpty()) {
        const Label n = label(name, 700, 12, argb(0xFF111827), maxBox - 60);
        column.parts.push_back(labelPart(n, {x, 0}));
        x += n.size.width();
        const Label dot = label(QStringLiteral(" · "), 400, 12, kGrey, 40);
        column.parts.push_back(labelPart(dot, {x, 0}));
        x += dot.size.width();
    }
    const Label t = label(time, 400, 12, kGrey, 80);
    column.parts.push_back(labelPart(t, {x, 0}));
    qreal y2 = t.size.height() + 4;
    const qreal mh = message.height, mw = message.width;
    column.add(std::move(message), 42, y2);
    y2 += mh;
    column.width = 42 + mw;
    if (showsChips(reactions, ctx)) {
        Column chips = chipsColumn(reactions, maxBox, false, ctx);
        const qreal ch = chips.height;
        column.width = qMax(column.width, 42 + chips.width);
        column.add(std::move(chips), 42, y2 + 4);
        y2 += 4 + ch;
    }
    // The row is never lower than the avatar.
    column.height = qMax<qreal>(32, y2);
    return column;
}

}  // namespace

Part textPart(const std::shared_ptr<PaintedText>& text, const QPointF& at) {
    // The rectangle is fixed here, so the text must have been laid out already. The selection is
    // painted only when it belongs to this very object, which is why a part and its hit must be
    // made from the same pointer.
    return {QRectF(at, text->size()), [text](QPainter& p, const QRectF& r, const PaintContext& c) {
                text->paint(p, r.topLeft(), c.selectedText == text.get() ? std::optional(c.selection) : std::nullopt);
            }};
}

Hit textHit(const std::shared_ptr<PaintedText>& text, const QPointF& at) {
    Hit hit;
    hit.kind = Hit::Kind::text;
    hit.rect = QRectF(at, text->size());
    hit.text = text;
    return hit;
}

Block chipsBlock(const QList<MessageReaction>& reactions, qreal maxWidth, bool endAligned) {
    // Bypasses chipsColumn(), so a context's chip box and measured size play no part here.
    Column column = naturalChips(reactions, maxWidth, endAligned);
    return {std::move(column.parts), std::move(column.hits), QSizeF(column.width, column.height), std::nullopt};
}

Block defaultViewBlock(const ChatRow& row, const RowContext& ctx, qreal maxWidth) {
    Column column = defaultView(row, ctx, maxWidth);
    return {std::move(column.parts), std::move(column.hits), QSizeF(column.width, column.height), std::nullopt};
}

Block metaBlock(const ChatRow& row, bool mine, std::optional<QColor> color) {
    const Meta meta = metaOf(row, mine, color);
    Block block;
    block.parts.push_back(metaPart(meta, QPointF(0, 0)));
    block.size = meta.size;
    return block;
}

Block messageTextBlock(const ChatRow& row, const ChatWidget::Options& options, qreal fontSize, const QColor& color,
                       qreal width, qreal trailing) {
    auto text = messageText(row, options, fontSize, color, trailing);
    text->layout(width);
    Block block;
    block.parts.push_back(textPart(text, {0, 0}));
    block.hits.push_back(textHit(text, {0, 0}));
    block.size = text->size();
    return block;
}

QList<MessageReaction> reactionsOf(const ChatRow& row) {
    const QVariant value = row.meta(QStringLiteral("reactions"));
    if (value.metaType() != QMetaType::fromType<QList<MessageReaction>>()) return {};
    return value.value<QList<MessageReaction>>();
}

QHash<QString, QString> mentionsOf(const ChatRow& row) {
    QHash<QString, QString> out;
    const QVariant value = row.meta(QStringLiteral("mentions"));
    if (value.metaType() != QMetaType::fromType<QVariantMap>()) return out;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // One value that isn't a string drops all mentions, not just that one.
        if (it.value().metaType() != QMetaType::fromType<QString>()) return {};
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

RowLayout layoutRow(const ChatRow& row, const RowContext& ctx, qreal width) {
    const auto& options = *ctx.options;
    const ChatListStyle style{options.isPeopleChat, options.isDesktop};
    RowLayout layout;
    layout.width = width;
    layout.reactions = reactionsOf(row);
    layout.chipsBox = ctx.chipsBox;
    // Cleared first so that a row without chips doesn't report the size left by an earlier one.
    ctx.chipsNatural = QSizeF();
    const Joins j = joinsOf(row, ctx);
    qreal top = j.newDay ? addSeparator(layout, row, options, width) : 0;
    const bool mine = ctx.mine;
    // People chats on the desktop keep their insets and spacing unscaled.
    const qreal unit = options.isDesktop && options.isPeopleChat ? 1 : ctx.scale;

    // Moves finished content into the row and sets the sizes, so each path calls it once, after
    // `top` is known. The content area spans the full width and leaves out the separator: with a
    // top of 40, 4 above, 30 of content and 2 below it starts at 40, is 36 high, and the row is
    // 76.
    auto place = [&](Column&& content, qreal x, qreal above, qreal below) {
        const qreal h = content.height;
        layout.content = QRectF(0, top, width, above + h + below);
        for (Part& part : content.parts) {
            part.rect.translate(x, top + above);
            layout.parts.push_back(std::move(part));
        }
        for (Hit& hit : content.hits) {
            hit.rect.translate(x, top + above);
            layout.hits.push_back(std::move(hit));
        }
        layout.height = top + above + h + below;
        layout.chipsSize = ctx.chipsNatural;
    };

    // The order of these tests is the rule: system rows win over centred ones, those over post
    // cards, and the last part handles whatever is left.
    if (row.kind == ChatRowKind::system) {
        layout.highlightable = layout.swipeable = false;
        if (options.systemRowBuilder)
            if (auto element = options.systemRowBuilder(row, width - 72)) {
                place(elementColumn(*element), (width - element->size.width()) / 2, 8, 8);
                return layout;
            }
        auto text = std::make_shared<PaintedText>(plainRuns(row.text.value_or(QString())),
                                                  PaintedTextStyle{12, kGrey, 0, std::nullopt, {}});
        text->layout(width - 72);
        Column c;
        // The column's width stays 0, as place() doesn't use it, and no text hit is added, so this
        // line has no hit area.
        c.parts.push_back(textPart(text, {0, 0}));
        c.height = text->size().height();
        place(std::move(c), (width - text->size().width()) / 2, 8, 8);
        return layout;
    }
    if (row.meta(QStringLiteral("centered_row")) == QVariant(true)) {
        layout.highlightable = layout.swipeable = false;
        Column view = defaultView(row, ctx, width - 48);
        const qreal w = view.width;
        place(std::move(view), (width - w) / 2, 4, 4);
        return layout;
    }
    if (options.isPostList || row.meta(QStringLiteral("threadPost")) == QVariant(true)) {
        // On the desktop a post list uses 60 percent of the width, so 1000 gives a card of 600 at
        // x 200; elsewhere 12 stays free on each side.
        const qreal cardWidth = options.isDesktop && options.isPostList ? width * 0.6 : width - 24;
        Block card = postCardBlock(row, ctx, cardWidth);
        // Copied before the card is turned into a column, which drops it, then moved by the same
        // offset as the card's parts.
        const std::optional<QRectF> editor = card.editor;
        const qreal x = (width - cardWidth) / 2;
        place(blockColumn(std::move(card)), x, 6, 6);
        if (editor) layout.inlineEditor = editor->translated(x, top + 6);
        return layout;
    }
    if (options.isDesktop && !options.isPeopleChat && row.kind == ChatRowKind::text &&
        !ChatListRules::isAgentRow(row)) {
        Column c = desktopRow(row, ctx, width);
        const qreal x = mine ? width - 24 - c.width : 24;
        place(std::move(c), x, 7, 7);
        return layout;
    }

    const QMarginsF insets = ChatListRules::sideInsets(style, mine);
    const qreal left = insets.left() * unit, right = insets.right() * unit;
    qreal available = width - left - right;
    if (options.isDesktop) available = qMin(available, (width - left - right) * 0.75);
    Column content;
    // From here on some rows are told apart by author id, and that is tested before their kind is
    // looked at.
    if (row.authorId == QStringLiteral("thinking")) {
        layout.animated = true;
        content.parts.push_back(
            {QRectF(0, 0, 60, 34), [](QPainter& p, const QRectF& r, const PaintContext& c) {
                 roundedBox(p, r, 12, argb(0xFFE9ECEF));
                 // One cycle takes 1200 ms: at 3000 ms the remainder is 600 and v is 0.5. The
                 // picture depends on the clock, hence the animated flag.
                 const qreal v = qreal(c.nowMs % 1200) / 1200;
                 p.setPen(Qt::NoPen);
                 p.setBrush(kGrey);
                 for (int i = 0; i < 3; ++i)
                     p.drawEllipse(QPointF(r.left() + 15 + i * 14, r.center().y() + 3 - thinkingDotLift(v, i)), 4, 4);
             }});
        content.width = 60;
        content.height = 34;
    } else if (row.authorId == QStringLiteral("narration")) {
        // Without a builder, or when it returns nothing, the content stays empty and the row takes
        // up just its spacing and any separator.
        if (options.narrationBuilder)
            if (auto e = options.narrationBuilder(row, available)) content = elementColumn(*e);
    } else if (row.authorId == QStringLiteral("options") || row.authorId == QStringLiteral("action_required")) {
        if (options.optionsBuilder)
            if (auto e = options.optionsBuilder(row, available)) content = elementColumn(*e);
    } else if (options.isPeopleChat && row.kind == ChatRowKind::text) {
        content = peopleBubble(row, ctx, j, available);
    } else {
        // In people chats the joining rules decide; elsewhere a separator, the first row or a
        // change of author starts a group.
        const bool startsGroup =
            options.isPeopleChat ? !j.previous : (j.newDay || !ctx.previous || ctx.previous->authorId != row.authorId);
        std::vector<std::pair<qreal, Column>> lines;
        if (!mine && startsGroup && options.senderNameOf)
            if (auto n = options.senderNameOf(row); n && !n->isEmpty())
                lines.emplace_back(0, labelColumn(label(*n, 700, 12.5, kGrey, available - 4), 4, 4));
        // The gap counts only when a name stands above. An own text bubble holds its quote inside;
        // for other kinds of row the quote is put above the view.
        lines.emplace_back(4, row.kind == ChatRowKind::text ? plainBubble(row, ctx, available)
                                                            : quotedAbove(row, ctx, defaultView(row, ctx, available)));
        if (showsChips(layout.reactions, ctx)) {
            Column chips = chipsColumn(layout.reactions, available - 56 * ctx.scale, mine, ctx);
            // 8 on the near side, 48 on the far side.
            if (mine) {
                // stack() lines up the right edges, so extra width on the right alone leaves a
                // margin of 8 after the chips.
                chips.width += 8 * ctx.scale;
            } else {
                chips.translate(8 * ctx.scale, 0);
                chips.width += 8 * ctx.scale;
            }
            lines.emplace_back(4, std::move(chips));
        }
        content = stack(std::move(lines), mine);
    }
    // Own rows are measured back from the right inset, others start at the left one.
    const qreal x = mine ? width - right - content.width : left;
    place(std::move(content), x, ChatListRules::verticalSpacing(style, j.textAbove) * unit,
          ChatListRules::verticalSpacing(style, j.textBelow) * unit);
    return layout;
}

}  // namespace shared::chat_detail

namespace shared {

QSizeF MessageMetaWidget::size(const ChatRow& row, bool mine) {
    // Uses the same metaOf() as paint(), so the reported size is the one painted.
    return chat_detail::metaOf(row, mine, std::nullopt).size;
}

// metaPart() ignores the paint context, so an empty one will do. Pen, brush and font are changed
// along the way, so the painter's state is saved around the call.
void MessageMetaWidget::paint(QPainter& painter, const ChatRow& row, bool mine, const QPointF& at) {
    const chat_detail::Part part = chat_detail::metaPart(chat_detail::metaOf(row, mine, std::nullopt), at);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    part.paint(painter, part.rect, {});
    painter.restore();
}

}  // namespace shared
