// The painted views of picture rows and file rows: the picture or the grid of
// a message's pictures with its caption, the file bubble, the video tile, and
// the hand-over of voice notes and videos to the screen's own views.
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "chat_row_layout.h"
#include "common/detach.h"
#include "shared/framework/app_router.h"
#include "shared/framework/rx.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/attachment_rows.h"
#include "shared/widgets/chat/chat_list_rules.h"
#include "shared/widgets/chat/chat_pictures.h"

namespace shared::chat_detail {

namespace {
constexpr QColor kTeal = shared::AppColors::secondary.s2;
constexpr QColor kNearBlack = argb(0xFF111827);
constexpr QColor kMuted = argb(0xFF8A95A4);
constexpr QColor kPlaceholder = argb(0xFFD7DCE2);
constexpr QColor kLoading = argb(0xFFE9ECEF);
constexpr QColor kFrameLight = argb(0xFFE4E7EB);
constexpr QColor kFramePhone = argb(0xFFB5BCC5);
constexpr QColor kVideoDark = argb(0xFF1F2328);

// The colour just satisfies the builder: the font carries none, so painters must set their pen.
QFont attachmentFont(int weight, qreal size) { return FontFamily(weight).builder(size, kNearBlack).font(); }

QPainterPath roundedPath(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The picture of `source` with rounded corners, a placeholder until it is
// decoded. The picture comes cut, scaled and rounded from the thread pool, so
// a frame only copies it.
void paintPicture(QPainter& p, const QRectF& box, const QString& source, qreal radius, const PaintContext& c,
                  const QString& slot = {}) {
    // Pictures are requested in device pixels: a box of 220 at ratio 2 asks for 440 by 440 with
    // the radius doubled as well.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1;
    const QImage* image = c.pictures && !source.isEmpty()
                              ? c.pictures->coverPicture(source, (box.size() * ratio).toSize(), radius * ratio, slot)
                              : nullptr;
    if (image) {
        // Dividing by the ratio brings the image back to logical units, so its pixels map one to
        // one onto the device and nothing is scaled while painting.
        p.drawImage(QRectF(box.topLeft(), QSizeF(image->size()) / ratio), *image);
        return;
    }
    p.save();
    // IntersectClip keeps a clip the caller has set, such as the round outline of the grid, and
    // narrows it further. Replacing it would let the grey box spill over the grid's corners.
    p.setClipPath(roundedPath(box, radius), Qt::IntersectClip);
    // The two greys tell an empty source from a picture that isn't there yet.
    p.fillRect(box, source.isEmpty() ? kPlaceholder : kLoading);
    p.restore();
}

// The half-unit inset keeps the whole 1-wide line inside the box.
void paintFrame(QPainter& p, const QRectF& box, qreal radius, const QColor& color) {
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The white icon of a file kind, drawn once per kind and pixel ratio (a
// tinted vector icon is rendered anew at each paint otherwise).
QPixmap fileIcon(FileKind kind, qreal ratio) {
    static QHash<int, QPixmap> drawn;
    // The key joins ratio and kind: ratio 1.5 gives 150 * 16 = 2400 plus the number of the kind.
    // Kinds stay apart as long as their numbers are below 16.
    const int key = qRound(ratio * 100) * 16 + int(kind);
    if (const auto it = drawn.constFind(key); it != drawn.cend()) return *it;
    const QPixmap pixmap = VectorIcon(fileKindIcon(kind), QColor(Qt::white), 20).pixmap(ratio);
    drawn.insert(key, pixmap);
    return pixmap;
}

void openPicture(const QString& tag, const QString& source) {
    common::detach(AppRouter::openFullscreenChatImage(tag, source), QStringLiteral("open a picture"));
}

// The gallery gets a bare pointer to the list, so the shared pointer in this coroutine must
// outlive the await. `opening` is taken by value for the same reason: a reference could dangle
// once the coroutine is suspended.
QCoro::Task<> openGrid(GalleryOpening opening) {
    auto images = std::make_shared<Rx<QList<FullscreenChatImage>>>(opening.images);
    co_await AppRouter::openFullscreenChatGallery(images.get(), opening.initialIndex);
}

// The hero tag stays empty for taps that don't open a picture, such as those on files and videos.
Hit actionHit(const QRectF& rect, std::function<void()> action, QString heroTag = {}) {
    Hit hit;
    hit.kind = Hit::Kind::action;
    hit.rect = rect;
    hit.action = std::move(action);
    hit.heroTag = std::move(heroTag);
    return hit;
}

// Moves a block's parts and hits into another one, shifted by `at`, so positions inside a block
// are relative to its own corner. The size of `into` isn't touched: whoever composes the blocks
// must set it. The size of the moved block stays readable.
void add(Block& into, Block&& block, const QPointF& at) {
    for (Part& part : block.parts) {
        part.rect.translate(at);
        into.parts.push_back(std::move(part));
    }
    for (Hit& hit : block.hits) {
        hit.rect.translate(at);
        into.hits.push_back(std::move(hit));
    }
}

// One picture of a row at a size (a grey box for an empty source, which takes no taps).
Block singlePicture(const ChatRow& row, const QSizeF& size, qreal radius) {
    Block block;
    block.size = size;
    // The painter and the tap run later than this function, so they hold copies of the strings and
    // no reference to the row.
    const QString source = row.source;
    block.parts.push_back(
        {QRectF(QPointF(0, 0), size), [source, radius](QPainter& p, const QRectF& r, const PaintContext& c) {
             paintPicture(p, r, source, radius, c);
         }});
    if (!source.isEmpty()) {
        const QString tag = heroTagOf(row);
        block.hits.push_back(actionHit(
            QRectF(QPointF(0, 0), size), [tag, source] { openPicture(tag, source); }, tag));
    }
    return block;
}

// The grid of a message's pictures.
Block gridBlock(const QStringList& sources, const QString& prefix, const QSizeF& size) {
    Block block;
    block.size = size;
    const QList<ImageGridTile> tiles = imageGridTiles(sources.size(), size);
    block.parts.push_back(
        {QRectF(QPointF(0, 0), size), [sources, tiles](QPainter& p, const QRectF& r, const PaintContext& c) {
             p.save();
             // One clip rounds the outer corners of the whole grid; the tiles are painted with
             // radius 0 so that their inner corners stay square.
             p.setClipPath(roundedPath(r, 12), Qt::IntersectClip);
             for (const ImageGridTile& tile : tiles) {
                 const QRectF box = tile.rect.translated(r.topLeft());
                 // `sources` and `tiles` are captured together because a tile holds just an index
                 // into the list.
                 paintPicture(p, box, sources[tile.index], 0, c);
                 if (tile.overlay.isEmpty()) continue;
                 // The darkening goes over the picture and under the number, so "+3" stays
                 // readable on a bright picture.
                 p.fillRect(box, QColor(0, 0, 0, 115));
                 p.setPen(Qt::white);
                 p.setFont(attachmentFont(700, 24));
                 p.drawText(box, Qt::AlignCenter, tile.overlay);
             }
             p.restore();
         }});
    for (const ImageGridTile& tile : tiles) {
        // Empty tiles take no taps. The check also guarantees that imageGridOpening returns a
        // value, which is dereferenced below without a test.
        if (sources[tile.index].isEmpty()) continue;
        const auto opening = imageGridOpening(sources, prefix, tile.index);
        block.hits.push_back(actionHit(
            tile.rect, [opening] { common::detach(openGrid(*opening), QStringLiteral("open the pictures")); },
            opening->images[opening->initialIndex].heroTag));
    }
    return block;
}

// `_picture`: the grid or the row's own picture.
Block pictureBlock(const ChatRow& row, const QSizeF& size, qreal radius) {
    // The radius goes to the single picture alone; the grid rounds itself by 12.
    const QStringList sources = imageGridSources(row);
    if (!sources.isEmpty()) return gridBlock(sources, heroTagOf(row), size);
    return singlePicture(row, size, radius);
}

// The frame is added after the parts already there, so painting in list order puts the line on top
// of the picture.
Block framed(Block&& block, qreal radius, const QColor& color) {
    block.parts.push_back(
        {QRectF(QPointF(0, 0), block.size),
         [radius, color](QPainter& p, const QRectF& r, const PaintContext&) { paintFrame(p, r, radius, color); }});
    return std::move(block);
}

// Blocks one under another with gaps, aligned to the start or the end edge.
Block column(std::vector<std::pair<qreal, Block>>&& items, bool endAligned) {
    Block out;
    // The widest item must be known before the first one is placed, since end alignment measures
    // from the right edge.
    for (const auto& item : items) out.size.setWidth(qMax(out.size.width(), item.second.size.width()));
    qreal y = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Block& block = items[i].second;
        // An item's gap lies above it, so the first item's gap is ignored. Example: heights 220
        // and 14 with a gap of 4 put the second item at 224 and make the column 238 high.
        if (i > 0) y += items[i].first;
        const QSizeF size = block.size;
        // End-aligned items are pushed right by the width they lack: 60 wide in a column of 220
        // starts at 160.
        add(out, std::move(block), QPointF(endAligned ? out.size.width() - size.width() : 0, y));
        y += size.height();
    }
    out.size.setHeight(y);
    return out;
}

// The text is laid out once here, and the painter shares the result, so repainting needs no new
// layout.
Block plainCaption(const QString& text, qreal width) {
    TextRun run;
    run.text = text;
    auto painted =
        std::make_shared<PaintedText>(QList<TextRun>{run}, PaintedTextStyle{15, argb(0xFF0A1F1D), 0, std::nullopt, {}});
    // The layout has to come before size(), which is read for the block just below.
    painted->layout(width);
    Block block;
    block.size = painted->size();
    block.parts.push_back(
        {QRectF(QPointF(0, 0), block.size),
         [painted](QPainter& p, const QRectF& r, const PaintContext&) { painted->paint(p, r.topLeft()); }});
    return block;
}

// The picture view of image rows outside people chats.
Block imageBubble(const ChatRow& row, const RowContext& ctx, qreal maxWidth) {
    // Pictures are square here: 220 scaled, or less when the row is narrower.
    const qreal side = qMin(maxWidth, 220 * ctx.scale);
    std::vector<std::pair<qreal, Block>> items;
    items.emplace_back(0, framed(pictureBlock(row, QSizeF(side, side), 12), 12, kPlaceholder));
    const QString caption = row.text.value_or(QString());
    if (!caption.isEmpty()) items.emplace_back(8, plainCaption(caption, side));
    // The meta line goes below the picture and the caption, and the column puts it on the side of
    // the row's sender.
    items.emplace_back(4, metaBlock(row, ctx.mine, std::nullopt));
    return column(std::move(items), ctx.mine);
}

// The picture of people chats in the list: framed with the meta on a pill,
// or in a bubble above its caption.
Block peopleImage(const ChatRow& row, const RowContext& ctx, qreal maxWidth) {
    const auto& options = *ctx.options;
    const QColor frame = options.isDesktop ? kFrameLight : kFramePhone;
    // A caption of nothing but spaces counts as none and leads to the framed picture without a
    // bubble.
    const QString caption = row.text.value_or(QString()).trimmed();
    // The 8 taken off are the bubble's margins of 4 to the left and right of the picture; the
    // version without a bubble uses the same side.
    const qreal side = qMin(maxWidth - 8, 220 * ctx.scale);
    if (caption.isEmpty()) {
        Block block = framed(pictureBlock(row, QSizeF(side, side), 12), 12, frame);
        Block meta = metaBlock(row, ctx.mine, QColor(Qt::white));
        // The pill is 14 wider and 4 higher than the meta, which is why the meta is added at an
        // offset of 7 and 2, in its middle.
        const QSizeF pill(meta.size.width() + 14, meta.size.height() + 4);
        // The pill sits 6 from the right and bottom edges of the picture: with side 220 and a pill
        // of 60 by 18 it starts at 154, 196.
        const QPointF at(side - 6 - pill.width(), side - 6 - pill.height());
        block.parts.push_back({QRectF(at, pill), [](QPainter& p, const QRectF& r, const PaintContext&) {
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(QColor(0, 0, 0, 140));
                                   p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
                               }});
        add(block, std::move(meta), at + QPointF(7, 2));
        return block;
    }
    Block inner = pictureBlock(row, QSizeF(side, side), 14);
    // The caption starts 8 inside the picture's left edge and stops 6 before its right edge: a
    // side of 220 leaves 206.
    const qreal captionWidth = side - 8 - 6;
    Block meta = metaBlock(row, ctx.mine, ChatBubbleColors::meta(ctx.mine));
    // The row is copied so that the text block works on the trimmed caption while the original row
    // stays as it is.
    ChatRow captionRow = row;
    captionRow.text = caption;
    Block text = messageTextBlock(captionRow, options, 16, argb(0xFF0A1F1D), captionWidth, meta.size.width() + 8);
    // 6 above the text and 2 below it; the bubble adds its own margin of 4 after that.
    const qreal captionHeight = 6 + text.size.height() + 2;
    const bool tail = !options.isDesktop;
    // A bubble with a tail has a strip of 7 beside it. For rows of others the strip is on the
    // left, so the bubble and all its content move right by 7; for own rows it is on the right and
    // nothing moves.
    const qreal shift = !ctx.mine && tail ? 7 : 0;
    Block block;
    // With side 220 and a caption 20 high, the bubble is 228 wide and 4 + 220 + 28 + 4 = 256 high.
    const QRectF bubble(shift, 0, side + 8, 4 + side + captionHeight + 4);
    const ChatBubbleBorder border{ctx.mine, tail, false, false};
    // The background is added before the picture and the texts, because parts painted in list
    // order would otherwise be covered by it.
    block.parts.push_back({bubble, [border, mine = ctx.mine](QPainter& p, const QRectF& r, const PaintContext&) {
                               p.setPen(Qt::NoPen);
                               p.setBrush(ChatBubbleColors::fill(mine));
                               p.drawPath(border.path(r));
                           }});
    add(block, std::move(inner), QPointF(shift + 4, 4));
    const qreal textTop = 4 + side + 6;
    add(block, std::move(text), QPointF(shift + 4 + 8, textTop));
    // The meta ends 6 above the bubble's bottom, level with the end of the caption: in the example
    // above both end at 250. Reading meta.size in the same call is fine, since std::move binds a
    // reference and add moves just the lists.
    add(block, std::move(meta),
        QPointF(shift + 4 + side - 6 - meta.size.width(), bubble.bottom() - 4 - 2 - meta.size.height()));
    // The strip for the tail counts in the width on either side, so the block covers the whole
    // drawing.
    block.size = QSizeF(bubble.width() + (tail ? 7 : 0), bubble.height());
    return block;
}

// The file bubble: icon, name, size and meta.
Block fileBubble(const ChatRow& row, const RowContext& ctx) {
    const auto& options = *ctx.options;
    const QFont nameFont = attachmentFont(700, 14.5), sizeFont = attachmentFont(400, 12.5);
    const QFontMetricsF nameMetrics(nameFont), sizeMetrics(sizeFont);
    // The name is cut before it is measured, so a long name gives the width of its shortened form,
    // and the painter draws that same text.
    const QString name = nameMetrics.elidedText(row.name, Qt::ElideRight, 170);
    // A row carries no size as 0: its size line stays empty.
    const QString size = formatFileSize(row.size > 0 ? std::optional<qint64>(row.size) : std::nullopt);
    const qreal textWidth =
        qMin<qreal>(170, qMax(nameMetrics.horizontalAdvance(name), sizeMetrics.horizontalAdvance(size)));
    // The icon's 42 is the least height; taller fonts push it up, and the shorter of the two is
    // then centred against the other.
    const qreal lineHeight = qMax<qreal>(42, nameMetrics.height() + 2 + sizeMetrics.height());
    Block meta =
        metaBlock(row, ctx.mine, options.isPeopleChat ? std::optional(ChatBubbleColors::meta(ctx.mine)) : std::nullopt);
    Block content;
    // The icon of 42, a gap of 12 and the rounded-up text: a text of 100.3 makes 155. A wider meta
    // line widens the content instead, as it has its own row with a gap of 4 above.
    content.size = QSizeF(qMax(42 + 12 + std::ceil(textWidth), meta.size.width()), lineHeight + 4 + meta.size.height());
    const FileKind kind = fileKindOf(row.name, row.mimeType);
    content.parts.push_back(
        {QRectF(0, (lineHeight - 42) / 2, 42, 42), [kind](QPainter& p, const QRectF& r, const PaintContext&) {
             p.setPen(Qt::NoPen);
             p.setBrush(kTeal);
             p.drawEllipse(r);
             // The 20-unit icon is centred in the circle of 42. The empty source rectangle takes
             // the whole pixmap, whatever its pixel ratio.
             p.drawPixmap(QRectF(r.center() - QPointF(10, 10), QSizeF(20, 20)),
                          fileIcon(kind, p.device() ? p.device()->devicePixelRatioF() : 1), QRectF());
         }});
    const qreal textTop = (lineHeight - nameMetrics.height() - 2 - sizeMetrics.height()) / 2;
    content.parts.push_back(
        {QRectF(54, textTop, textWidth + 1, nameMetrics.height() + 2 + sizeMetrics.height()),
         [name, size, nameFont, sizeFont](QPainter& p, const QRectF& r, const PaintContext&) {
             // The font is measured again with the painter's copy, and the size line starts 2
             // below, the same sum that made the height above.
             const qreal nameHeight = QFontMetricsF(nameFont).height();
             p.setFont(nameFont);
             p.setPen(kNearBlack);
             p.drawText(QRectF(r.left(), r.top(), r.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
             p.setFont(sizeFont);
             p.setPen(kMuted);
             p.drawText(QRectF(r.left(), r.top() + nameHeight + 2, r.width(), r.height() - nameHeight - 2),
                        Qt::AlignLeft | Qt::AlignVCenter, size);
         }});
    const QSizeF metaSize = meta.size;
    // The meta is aligned to the right edge of the content, below the icon and the texts.
    add(content, std::move(meta), QPointF(content.size.width() - metaSize.width(), lineHeight + 4));

    Block block;
    const bool mine = ctx.mine;
    if (options.isPeopleChat) {
        // The content placed at 10, 8 leaves 10 on both sides, 8 above and 6 below.
        const QRectF bubble(0, 0, content.size.width() + 20, content.size.height() + 14);
        const ChatBubbleBorder border{mine, false, false, false};
        block.parts.push_back({bubble, [border, mine](QPainter& p, const QRectF& r, const PaintContext&) {
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(ChatBubbleColors::fill(mine));
                                   p.drawPath(border.path(r));
                               }});
        add(block, std::move(content), QPointF(10, 8));
        block.size = bubble.size();
    } else {
        // The content placed at 14, 10 leaves equal room on opposite sides.
        const QRectF box(0, 0, content.size.width() + 28, content.size.height() + 20);
        block.parts.push_back({box, [mine](QPainter& p, const QRectF& r, const PaintContext&) {
                                   // 16 at the top; at the bottom 8 on the row's side and 32 on the other.
                                   const qreal bl = mine ? 32 : 8, br = mine ? 8 : 32;
                                   QPainterPath path;
                                   // Own rows have no border and fill the whole box; the others
                                   // are inset by half a unit for their 1-wide line.
                                   const QRectF b = mine ? r : r.adjusted(0.5, 0.5, -0.5, -0.5);
                                   path.moveTo(b.left() + 16, b.top());
                                   // The path runs clockwise from the top left. Qt counts angles
                                   // counter-clockwise, hence the sweeps of -90. An arc's
                                   // rectangle is twice the radius: 32 for the corners of 16, and
                                   // 64 for a corner of 32. The straight edges come from arcTo,
                                   // which joins the last point to the start of the next arc.
                                   path.arcTo(QRectF(b.right() - 32, b.top(), 32, 32), 90, -90);
                                   path.arcTo(QRectF(b.right() - 2 * br, b.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
                                   path.arcTo(QRectF(b.left(), b.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
                                   path.arcTo(QRectF(b.left(), b.top(), 32, 32), 180, -90);
                                   path.closeSubpath();
                                   p.setPen(mine ? QPen(Qt::NoPen) : QPen(kPlaceholder, 1));
                                   p.setBrush(mine ? argb(0xFFE6F2F0) : QColor(Qt::white));
                                   p.drawPath(path);
                               }});
        add(block, std::move(content), QPointF(14, 10));
        block.size = box.size();
    }
    // Without a handler the bubble takes no taps. The handler and the row are copied into the
    // action, which can run long after this layout.
    if (options.onOpenFile) {
        auto open = options.onOpenFile;
        block.hits.push_back(actionHit(QRectF(QPointF(0, 0), block.size), [open, row] { open(row); }));
    }
    return block;
}

// The preview tile of a video without the screen's own video view.
Block videoTile(const ChatRow& row, const RowContext& ctx) {
    const auto& options = *ctx.options;
    const QSizeF size(240 * ctx.scale, 160 * ctx.scale);
    const QVariant thumbnail = row.meta(QStringLiteral("video_thumbnail"));
    // A thumbnail that isn't a string counts as missing, and the tile then shows the file name on
    // a dark ground.
    const QString preview = thumbnail.metaType() == QMetaType::fromType<QString>() ? thumbnail.toString() : QString();
    const QString name = row.name;
    Block tile;
    tile.size = size;
    tile.parts.push_back(
        {QRectF(QPointF(0, 0), size), [preview, name](QPainter& p, const QRectF& r, const PaintContext& c) {
             if (!preview.isEmpty()) {
                 paintPicture(p, r, preview, 12, c);
             } else {
                 p.setPen(Qt::NoPen);
                 p.setBrush(kVideoDark);
                 p.drawRoundedRect(r, 12, 12);
                 const QFont font = attachmentFont(500, 12);
                 p.setFont(font);
                 p.setPen(Qt::white);
                 const QFontMetricsF m(font);
                 // The name takes one line, 10 from the sides and 8 from the bottom, and is
                 // shortened to that width.
                 const QRectF line(r.left() + 10, r.bottom() - 8 - m.height(), r.width() - 20, m.height());
                 p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m.elidedText(name, Qt::ElideRight, line.width()));
             }
             const QPointF centre = r.center();
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0, 0, 0, 140));
             p.drawEllipse(centre, 24, 24);
             // A rounded play arrow of 30.
             QPainterPath arrow;
             // The tip reaches 11 to the right and the back edge 6 to the left, which puts the
             // triangle's centre of mass close to the middle of the circle: (-6 + 11 - 6) / 3 is
             // about -0.3.
             arrow.moveTo(centre + QPointF(-6, -10));
             arrow.lineTo(centre + QPointF(11, 0));
             arrow.lineTo(centre + QPointF(-6, 10));
             arrow.closeSubpath();
             // The triangle is also stroked: the wide pen with round joins gives it soft corners
             // and adds 1.5 all around.
             p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(Qt::white);
             p.drawPath(arrow);
             paintFrame(p, r, 12, kPlaceholder);
         }});
    if (options.onOpenFile) {
        auto open = options.onOpenFile;
        tile.hits.push_back(actionHit(QRectF(QPointF(0, 0), size), [open, row] { open(row); }));
    }
    std::vector<std::pair<qreal, Block>> items;
    items.emplace_back(0, std::move(tile));
    // The meta is outside the tile, so a tap on it doesn't open the video.
    items.emplace_back(4, metaBlock(row, ctx.mine, std::nullopt));
    return column(std::move(items), ctx.mine);
}

}  // namespace

// Wraps an element supplied by the screen into a block. The paint callbacks are copied into the
// part, and the element's `animated` mark is passed on with it.
Block elementBlock(const ChatElement& element) {
    Block block;
    block.size = element.size;
    block.parts.push_back({QRectF(QPointF(0, 0), element.size),
                           [paint = element.paint, pictures = element.paintPictures](QPainter& p, const QRectF& r,
                                                                                     const PaintContext& c) {
                               // The callback that takes pictures wins when the context has a
                               // picture store; otherwise the plain one paints, and with neither
                               // the area stays empty.
                               if (pictures && c.pictures)
                                   pictures(p, r, *c.pictures);
                               else if (paint)
                                   paint(p, r);
                           },
                           element.animated});
    // A tooltip alone is enough for a hit. The element is copied into shared ownership, so the hit
    // stays valid after the caller's element is gone.
    if (element.tap || element.toolTip) {
        Hit hit;
        hit.kind = Hit::Kind::element;
        hit.rect = QRectF(QPointF(0, 0), element.size);
        hit.element = std::make_shared<ChatElement>(element);
        block.hits.push_back(std::move(hit));
    }
    for (const ChatElement::Text& t : element.texts) {
        // Texts without content are skipped; the others get a part to paint and a selectable hit
        // at the same position. These hits come after the element's own hit in the list.
        if (!t.text) continue;
        block.parts.push_back(textPart(t.text, t.at));
        Hit hit = textHit(t.text, t.at);
        hit.selectable = true;
        block.hits.push_back(std::move(hit));
    }
    return block;
}

// Chooses the view of a row: images first, then the screen's own audio or video view, then the
// built-in ones.
Block attachmentBlock(const ChatRow& row, const RowContext& ctx, qreal maxWidth) {
    const auto& options = *ctx.options;
    if (row.kind == ChatRowKind::image)
        return options.isPeopleChat ? peopleImage(row, ctx, maxWidth) : imageBubble(row, ctx, maxWidth);
    // A builder may decline by returning nothing. A declined voice note falls through to the file
    // bubble, a declined video to the preview tile.
    if (row.mimeType.startsWith(QLatin1String("audio/")) && options.audioRowBuilder)
        if (auto element = options.audioRowBuilder(row, maxWidth)) return elementBlock(*element);
    if (row.mimeType.startsWith(QLatin1String("video/"))) {
        if (options.videoRowBuilder)
            if (auto element = options.videoRowBuilder(row, maxWidth)) return elementBlock(*element);
        return videoTile(row, ctx);
    }
    return fileBubble(row, ctx);
}

// Fits a picture row to a given width. A grid, or a row without a source, fills the full width and
// box height; a single picture gets a box of its own shape inside them.
Block fittedImageBlock(const ChatRow& row, const RowContext& ctx, qreal width, std::optional<qreal> height) {
    const QColor frame = ctx.options->isDesktop ? kFrameLight : kFramePhone;
    const qreal boxHeight = fittedModeHeight(width, height, ctx.scale);
    if (!imageGridSources(row).isEmpty() || row.source.isEmpty())
        return framed(pictureBlock(row, QSizeF(width, boxHeight), 12), 12, frame);
    // One picture in a box of its own proportions, once its size is known.
    const QString tag = heroTagOf(row), source = row.source;
    // The block's size can change between layouts. In a box of 300 by 225 a picture of unknown
    // size takes a 225 square; once it is known to be 1000 by 500, the scale is 0.3 and the block
    // becomes 300 by 150.
    const QSizeF box =
        fittedPictureBox(ctx.pictures ? ctx.pictures->pixelSize(source, tag) : std::nullopt, QSizeF(width, boxHeight));
    Block block;
    block.size = box;
    block.parts.push_back(
        {QRectF(QPointF(0, 0), box), [source, tag, frame](QPainter& p, const QRectF& r, const PaintContext& c) {
             // The same tag names the picture here and in the size lookup above, so the two must
             // stay equal.
             paintPicture(p, r, source, 12, c, tag);
             paintFrame(p, r, 12, frame);
         }});
    // No check for an empty source is needed, since such rows have already returned above.
    block.hits.push_back(actionHit(
        QRectF(QPointF(0, 0), box), [tag, source] { openPicture(tag, source); }, tag));
    return block;
}

}  // namespace shared::chat_detail
