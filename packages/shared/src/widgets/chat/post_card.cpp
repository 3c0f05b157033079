// A thread post drawn as a card: its author, subject, body and reactions,
// and its thread (the newest reply, or the latest replies inline with the
// links to earlier ones) with the reply button or the inline composer.
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include "chat_row_layout.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/attachment_rows.h"
#include "shared/widgets/chat/chat_list_rules.h"

namespace shared {

// Chooses which replies a card shows and which link goes above them. With 10 replies in the thread
// and 5 in the list, the collapsed card shows the last 2, hides 8 and can expand locally;
// expanded, it shows 5, hides 5 and the link remains, now without local expansion. With 5 and 5,
// the expanded card hides none and offers to collapse. The list must run from oldest to newest,
// because its tail is what stays visible.
std::optional<PostRepliesSection> postRepliesSection(qint64 replyCount,
                                                     const std::optional<QList<PostReplyPreview>>& replies,
                                                     const std::optional<PostReplyPreview>& latestReply,
                                                     bool earlierShown) {
    QList<PostReplyPreview> list = replies.value_or(QList<PostReplyPreview>());
    // The single latest reply stands in only when there is no list at all. A list that is present
    // but empty gives no section.
    if (!replies && latestReply) list = {*latestReply};
    if (list.isEmpty()) return std::nullopt;
    PostRepliesSection section;
    section.shown = earlierShown || list.size() <= 2 ? list : list.mid(list.size() - 2);
    // Counted against the whole thread, not the list at hand, so it includes replies that the card
    // does not have. A count that lags behind the list can make it negative, which gives no link
    // to earlier replies.
    section.hidden = replyCount - section.shown.size();
    // True only while the list itself still holds replies that are not shown. Otherwise the link
    // has to open the thread.
    section.expandsLocally = !earlierShown && replies && section.shown.size() < list.size();
    if (section.hidden >= 1) {
        section.link = PostRepliesSection::Link::showEarlier;
    } else if (earlierShown && list.size() >= 3) {
        // With two replies or fewer the collapsed card looks the same, so there is nothing to
        // hide.
        section.link = PostRepliesSection::Link::hideEarlier;
    }
    return section;
}

namespace chat_detail {

namespace post_card_parts {
constexpr QColor kAccent = shared::AppColors::secondary.s2;
constexpr QColor kDark = argb(0xFF0A1F1D);
constexpr QColor kMuted = argb(0xFF6B7280);
constexpr QColor kBorder = argb(0xFFE5E7EB);
// The side padding of the card. Footer rows span the full width and apply it themselves, while the
// body is given a width with both sides already taken off.
constexpr qreal kPad = 16;

QFont textFont(int weight, qreal size) { return FontFamily(weight).builder(size, kDark).font(); }

QColor accentTint() {
    QColor c = kAccent;
    c.setAlphaF(0.08f);
    return c;
}

QString timeText(const common::DateTime& time, const QString& format) {
    // localTime() takes a row, so the time is wrapped in an otherwise empty one. The result is
    // written in the default locale.
    return QLocale().toString(ChatListRules::localTime(ChatRow::textRow({}, {}, time, {})), format);
}

// A one-line text cut with an ellipsis.
Block textBlock(const QString& text, int weight, qreal size, const QColor& color, qreal maxWidth) {
    const QFont font = textFont(weight, size);
    const QFontMetricsF m(font);
    // The limit is held at zero, since callers subtract paddings and may arrive at a negative
    // width on a very narrow card.
    const QString shown = m.elidedText(text, Qt::ElideRight, qMax<qreal>(0, maxWidth));
    Block block;
    // The block is as wide as the text that is shown, not as the limit, so that callers can put
    // the next item right after it. Rounding up keeps the last glyph inside.
    block.size = QSizeF(std::ceil(m.horizontalAdvance(shown)), std::ceil(m.height()));
    block.parts.push_back(
        {QRectF(QPointF(0, 0), block.size), [shown, font, color](QPainter& p, const QRectF& r, const PaintContext&) {
             p.setFont(font);
             p.setPen(color);
             p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
         }});
    return block;
}

Block avatarBlock(const QString& name, qreal diameter, qreal initialsSize) {
    const QString trimmed = name.trimmed();
    QString initials;
    // Takes the first letter of up to two words: "red green blue" gives "RG". The test is for two
    // or more because one letter can become two in upper case. A blank name gives "?" on the muted
    // colour.
    for (const QString& part : trimmed.split(u' ', Qt::SkipEmptyParts)) {
        initials += part.left(1).toUpper();
        if (initials.size() >= 2) break;
    }
    if (initials.isEmpty()) initials = QStringLiteral("?");
    const QColor color = trimmed.isEmpty() ? kMuted : ColorUtils::colorForString(trimmed);
    Block block;
    block.size = QSizeF(diameter, diameter);
    block.parts.push_back({QRectF(QPointF(0, 0), block.size),
                           [initials, color, initialsSize](QPainter& p, const QRectF& r, const PaintContext&) {
                               p.setPen(Qt::NoPen);
                               p.setBrush(color);
                               p.drawEllipse(r);
                               p.setPen(Qt::white);
                               p.setFont(textFont(700, initialsSize));
                               p.drawText(r, Qt::AlignCenter, initials);
                           }});
    return block;
}

// Moves the parts and tap areas of a block into another at an offset. It does not grow the
// target's size or carry over an editor rectangle, so callers keep their own running height and
// set the size at the end. The block is used up, which is why callers take its height first.
void place(Block& into, Block&& block, qreal x, qreal y) {
    for (Part& part : block.parts) {
        part.rect.translate(x, y);
        into.parts.push_back(std::move(part));
    }
    for (Hit& hit : block.hits) {
        hit.rect.translate(x, y);
        into.hits.push_back(std::move(hit));
    }
}

// The rectangle is in the coordinates of the block that the hit is added to; place() shifts it
// along with the parts when that block goes into a larger one.
Hit tapPlace(const QRectF& rect, std::function<void()> action, QString name = {}) {
    Hit hit;
    hit.name = std::move(name);
    hit.kind = Hit::Kind::action;
    hit.rect = rect;
    hit.action = std::move(action);
    return hit;
}

void divider(Block& into, qreal y, qreal width) {
    into.parts.push_back(
        {QRectF(0, y, width, 1), [](QPainter& p, const QRectF& r, const PaintContext&) { p.fillRect(r, kBorder); }});
}

// The stored type must match exactly, with no conversion. A missing value therefore gives nullopt,
// while an empty list stays a list, and postRepliesSection() depends on that difference.
template <class T>
std::optional<T> metaOf(const ChatRow& row, const char* key) {
    const QVariant v = row.meta(QString::fromLatin1(key));
    if (v.metaType() != QMetaType::fromType<T>()) return std::nullopt;
    return v.value<T>();
}

// The view of one row of a reply.
Block replyRowBlock(const ChatRow& row, const RowContext& ctx, qreal width) {
    switch (row.kind) {
        case ChatRowKind::system: return textBlock(row.text.value_or(QString()), 400, 13, kMuted, width);
        case ChatRowKind::file: return attachmentBlock(row, ctx, width);
        // The image box is at most 140 wide, and less where the reply's column is narrower.
        case ChatRowKind::image: return fittedImageBlock(row, ctx, qMin<qreal>(140, width), 140);
        case ChatRowKind::text: return messageTextBlock(row, *ctx.options, 15, kDark, width);
        default: return {};
    }
}

// A reply block's size, with the accent tint under it when asked.
Block finishReply(Block block, qreal width, qreal height, bool tinted) {
    // The tint goes to the front of the parts so that it is painted first and the text lands on
    // it.
    block.size = QSizeF(width, height);
    if (tinted)
        block.parts.insert(block.parts.begin(),
                           Part{QRectF(0, 0, width, height), [](QPainter& p, const QRectF& r, const PaintContext&) {
                                    p.fillRect(r, accentTint());
                                }});
    return block;
}

// A reply's avatar, name and time at `y`; gives where its text starts and the name's height.
std::pair<qreal, qreal> replyHeader(Block& block, const PostReplyPreview& reply, qreal avatar, qreal initials,
                                    const QString& timeFormat, qreal timeSize, qreal y, qreal width) {
    place(block, avatarBlock(reply.authorName, avatar, initials), kPad, y);
    // The text starts after the avatar and a gap of 10: at 58 for an avatar of 32, at 54 for one
    // of 28. The width leaves the padding free on the right.
    const qreal textX = kPad + avatar + 10, textWidth = width - textX - kPad;
    Block name = textBlock(reply.authorName.trimmed(), 700, 14, kDark, textWidth);
    const qreal nameWidth = name.size.width(), nameHeight = name.size.height();
    place(block, std::move(name), textX, y);
    // The time gets what the name leaves over and is dropped when the name fills the line. Its two
    // leading spaces are the gap between them.
    if (reply.sentAt && nameWidth < textWidth)
        place(block,
              textBlock(QStringLiteral("  ") + timeText(*reply.sentAt, timeFormat), 400, timeSize, kMuted,
                        textWidth - nameWidth),
              textX + nameWidth, y + 1);
    return {textX, nameHeight};
}

// The newest reply of a card that opens its thread to reply.
Block latestReplyBlock(const PostReplyPreview& reply, qint64 replyCount, bool tinted, qreal width) {
    Block block;
    qreal y = 12;
    if (replyCount > 0) {
        Block count =
            textBlock(trCount(QStringLiteral("replies_count"), replyCount), 500, 14, kAccent, width - 2 * kPad);
        const qreal h = count.size.height();
        place(block, std::move(count), kPad, y);
        y += h + 12;
    }
    const auto [textX, nameHeight] = replyHeader(block, reply, 32, 12, QStringLiteral("d MMM, HH:mm"), 13, y, width);
    const qreal textWidth = width - textX - kPad;
    TextRun run;
    run.text = reply.previewText;
    // The text is laid out once here, and the paint function shares ownership of it, so the layout
    // lives on after this function returns. The style limits it to 2 lines.
    auto preview = std::make_shared<PaintedText>(QList<TextRun>{run}, PaintedTextStyle{15, kDark, 0, 2, {}});
    preview->layout(textWidth);
    const QSizeF size = preview->size();
    block.parts.push_back(
        {QRectF(QPointF(textX, y + nameHeight + 2), size),
         [preview](QPainter& p, const QRectF& r, const PaintContext&) { preview->paint(p, r.topLeft()); }});
    // The row ends below the taller of avatar and text. With a name 17 high and a preview of 18
    // the text ends at 37, past the avatar's 32, and 12 of padding follows.
    y = qMax(y + 32, y + nameHeight + 2 + size.height()) + 12;
    return finishReply(std::move(block), width, y, tinted);
}

// One inline reply.
Block inlineReplyBlock(const PostReplyPreview& reply, const RowContext& ctx, bool tinted, qreal width) {
    Block block;
    const qreal y = 8;
    const auto [textX, nameHeight] = replyHeader(block, reply, 28, 11, QStringLiteral("HH:mm"), 12, y, width);
    const qreal textWidth = width - textX - kPad;
    qreal bottom = y + nameHeight + 4;
    // The rows are stacked with a gap of 6 between them and none after the last. A reply without
    // rows falls back to its preview text.
    if (!reply.rows.isEmpty()) {
        for (int i = 0; i < reply.rows.size(); ++i) {
            Block view = replyRowBlock(reply.rows[i], ctx, textWidth);
            const qreal h = view.size.height();
            place(block, std::move(view), textX, bottom);
            bottom += h + (i + 1 < reply.rows.size() ? 6 : 0);
        }
    } else {
        // The preview is wrapped in a temporary row so that it takes the same path as the text of
        // a real message.
        ChatRow text = ChatRow::textRow({}, {}, {}, reply.previewText);
        Block preview = messageTextBlock(text, *ctx.options, 15, kDark, textWidth);
        const qreal h = preview.size.height();
        place(block, std::move(preview), textX, bottom);
        bottom += h;
    }
    // A short reply must still hold the whole avatar, which is 28 high from the same top.
    bottom = qMax(bottom, y + 28) + 8;
    return finishReply(std::move(block), width, bottom, tinted);
}

// An arrow of 18, a gap of 6 and the link's text.
Block toggleLink(const QString& text, bool down, std::function<void()> action, qreal width) {
    const QString name = down ? QStringLiteral("show_earlier") : QStringLiteral("hide_earlier");
    Block label = textBlock(text, 500, 14, kAccent, width - 2 * kPad - 24);
    Block block;
    const qreal h = qMax<qreal>(18, label.size.height());
    // One drawing serves both directions: d flips the vertical offsets, so the tip is 5 below the
    // centre for down and 5 above it for up.
    block.parts.push_back({QRectF(kPad, 8, 18, h), [down](QPainter& p, const QRectF& r, const PaintContext&) {
                               p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                               const QPointF c = r.center();
                               const qreal d = down ? 1 : -1;
                               p.drawLine(c + QPointF(0, -5 * d), c + QPointF(0, 5 * d));
                               p.drawLine(c + QPointF(-4, 1 * d), c + QPointF(0, 5 * d));
                               p.drawLine(c + QPointF(4, 1 * d), c + QPointF(0, 5 * d));
                           }});
    const QSizeF labelSize = label.size;
    place(block, std::move(label), kPad + 18 + 6, 8 + (h - labelSize.height()) / 2);
    // The tap area is larger than what is drawn, by 6 on the left and right and by 4 above and
    // below.
    block.hits.push_back(
        tapPlace(QRectF(kPad - 6, 4, 18 + 6 + labelSize.width() + 12, h + 8), std::move(action), name));
    block.size = QSizeF(width, h + 16);
    return block;
}

}  // namespace post_card_parts

// Builds the card from top to bottom with y as the running position; each section is placed at y
// and then moves it on. The card keeps no state of its own: what is expanded or being written
// comes in through ctx.post, and a tap asks for a change through ctx.changePost with the row's id.
// The functions stored in parts and hits run after this one returns, so they capture copies and
// not the context.
Block postCardBlock(const ChatRow& row, const RowContext& ctx, qreal width) {
    using namespace post_card_parts;
    const auto& options = *ctx.options;
    const PostCardState& state = ctx.post;
    const bool mine = ctx.mine;
    QString author = options.senderNameOf ? options.senderNameOf(row).value_or(QString()) : QString();
    // Only the user's own posts fall back to the current user's name; another author without a
    // name gets the "?" avatar.
    if (author.isEmpty() && mine) author = options.currentUserName;
    const bool unread = row.meta(QStringLiteral("unreadReply")) == QVariant(true);
    const qint64 replyCount = row.meta(QStringLiteral("replyCount")).toLongLong();
    const auto latest = metaOf<PostReplyPreview>(row, "latestReply");
    const auto replies = metaOf<QList<PostReplyPreview>>(row, "replies");
    const QString subject = row.meta(QStringLiteral("subject")).toString().trimmed();
    const QString id = row.id;
    const auto change = ctx.changePost;
    const qreal inner = width - 2 * kPad;

    Block card;
    qreal y = kPad;
    // The header: avatar, name, marks and time, and the options of own posts.
    place(card, avatarBlock(author, 44, 16), kPad, y);
    const bool withMenu = mine && bool(options.onMessageMenu);
    // What is left beside the avatar of 44, its gap of 12 and, with a menu, the button of 34. A
    // card 400 wide has 368 inside the padding, so the header gets 312, or 278 with the menu.
    const qreal headerWidth = inner - 44 - 12 - (withMenu ? 34 : 0);
    Block name = textBlock(author.trimmed(), 500, 16, kDark, headerWidth);
    const qreal nameHeight = name.size.height();
    place(card, std::move(name), kPad + 56, y + 2);
    qreal markX = kPad + 56;
    const qreal markY = y + 2 + nameHeight + 2;
    // Each mark that is set takes 13 and a gap of 4, and the time follows the last one. With both
    // marks it starts at 72 + 34 = 106, with none at 72.
    for (const char* mark : {"pinned", "edited"}) {
        if (row.meta(QString::fromLatin1(mark)) != QVariant(true)) continue;
        const bool pin = QLatin1String(mark) == QLatin1String("pinned");
        card.parts.push_back(
            {QRectF(markX, markY + 2, 13, 13), [pin](QPainter& p, const QRectF& r, const PaintContext&) {
                 p.setPen(QPen(kMuted, 1.3, Qt::SolidLine, Qt::RoundCap));
                 p.setBrush(Qt::NoBrush);
                 if (pin) {
                     p.drawEllipse(QPointF(r.center().x(), r.top() + 4), 3, 3);
                     p.drawLine(QPointF(r.center().x(), r.top() + 7), QPointF(r.center().x(), r.bottom()));
                 } else {
                     p.drawLine(r.bottomLeft() + QPointF(1, -1), r.topRight() + QPointF(-1, 1));
                 }
             }});
        markX += 13 + 4;
    }
    place(card, textBlock(timeText(row.createdAt, QStringLiteral("d MMM, HH:mm")), 400, 13, kMuted, headerWidth), markX,
          markY);
    if (withMenu) {
        // The offset of 5 centres the button of 34 on the avatar's height of 44.
        const QRectF button(width - kPad - 34, y + 5, 34, 34);
        card.parts.push_back({button, [](QPainter& p, const QRectF& r, const PaintContext&) {
                                  p.setPen(Qt::NoPen);
                                  p.setBrush(kMuted);
                                  for (int i = -1; i <= 1; ++i)
                                      p.drawEllipse(r.center() + QPointF(i * 5.5, 0), 1.8, 1.8);
                              }});
        // The plain action stays empty because the menu needs a position: actionAt gets the
        // button's global rectangle and opens the menu at its centre.
        Hit hit = tapPlace(button, {}, QStringLiteral("menu"));
        hit.actionAt = [menu = options.onMessageMenu, row](const QRectF& global) {
            menu(row, global.center().toPoint());
        };
        card.hits.push_back(hit);
    }
    y += 44 + 12;

    if (!subject.isEmpty()) {
        Block s = textBlock(subject, 700, 20, kDark, inner);
        const qreal h = s.size.height();
        place(card, std::move(s), kPad, y);
        y += h + 8;
    }

    // The body: a text longer than 8 lines shows 8 and "see_more" until expanded.
    if (row.kind == ChatRowKind::text && !state.bodyExpanded) {
        auto text = std::make_shared<PaintedText>(
            MessageTextWidget::runs(row.text.value_or(QString()), mentionsOf(row), bool(options.onMentionTap)),
            PaintedTextStyle{16, kDark, 0, 8, {}});
        text->layout(inner);
        Block body;
        body.size = text->size();
        body.parts.push_back(
            {QRectF(QPointF(0, 0), body.size), [text](QPainter& p, const QRectF& r, const PaintContext& c) {
                 // The paint context names one selected text for the whole view, so each text
                 // compares itself with it and draws the selection only if it is the one.
                 text->paint(p, r.topLeft(), c.selectedText == text.get() ? std::optional(c.selection) : std::nullopt);
             }});
        Hit textHit;
        textHit.rect = QRectF(QPointF(0, 0), body.size);
        // The hit shares the text object that is painted, so positions found in it match the lines
        // on screen and the comparison by address above can succeed.
        textHit.text = text;
        body.hits.push_back(textHit);
        const qreal h = body.size.height();
        place(card, std::move(body), kPad, y);
        y += h;
        // The link appears only when the layout really cut something; a text of exactly 8 lines
        // gets none.
        if (text->elided()) {
            Block more = textBlock(tr(QStringLiteral("see_more")), 500, 15, kAccent, inner);
            const QSizeF size = more.size;
            place(card, std::move(more), kPad, y + 8);
            card.hits.push_back(tapPlace(
                QRectF(kPad, y + 8, size.width(), size.height()),
                [change, id] { change(id, [](PostCardState& s) { s.bodyExpanded = true; }); },
                QStringLiteral("see_more")));
            y += 8 + size.height();
        }
    } else if (row.kind == ChatRowKind::image) {
        Block body = fittedImageBlock(row, ctx, inner - 8, std::nullopt);
        const qreal h = body.size.height();
        place(card, std::move(body), kPad, y);
        y += h;
    } else {
        Block body = row.kind == ChatRowKind::text ? messageTextBlock(row, options, 16, kDark, inner)
                                                   : defaultViewBlock(row, ctx, inner);
        const qreal h = body.size.height();
        place(card, std::move(body), kPad, y);
        y += h;
    }

    const QList<MessageReaction> reactions = reactionsOf(row);
    if (!reactions.isEmpty()) {
        Block chips = chipsBlock(reactions, inner, false);
        const qreal h = chips.size.height();
        place(card, std::move(chips), kPad, y + 12);
        y += 12 + h;
    }
    y += kPad;

    // The thread footer, only with a way to open the thread.
    if (options.onOpenThread) {
        const auto open = options.onOpenThread;
        // Without inline replies the footer shows just the newest reply, and only if the row
        // carries one. With them it shows the list and its link.
        if (!options.onReplyInline) {
            if (latest) {
                divider(card, y, width);
                Block block = latestReplyBlock(*latest, replyCount, unread, width);
                const qreal h = block.size.height();
                place(card, std::move(block), 0, y + 1);
                y += 1 + h;
            }
        } else if (const auto section = postRepliesSection(replyCount, replies, latest, state.earlierRepliesShown)) {
            divider(card, y, width);
            y += 1;
            if (section->link == PostRepliesSection::Link::showEarlier) {
                // Taken out as a value because the section is gone by the time of the tap. Replies
                // already at hand are shown by a change of state; for others the thread has to be
                // opened.
                const bool local = section->expandsLocally;
                Block link = toggleLink(
                    trCount(QStringLiteral("show_earlier_replies"), section->hidden), true,
                    [change, id, open, row, local] {
                        if (local) {
                            change(id, [](PostCardState& s) { s.earlierRepliesShown = true; });
                        } else {
                            open(row);
                        }
                    },
                    width);
                const qreal h = link.size.height();
                place(card, std::move(link), 0, y);
                y += h;
            } else if (section->link == PostRepliesSection::Link::hideEarlier) {
                Block link = toggleLink(
                    tr(QStringLiteral("hide_earlier_replies")), false,
                    [change, id] { change(id, [](PostCardState& s) { s.earlierRepliesShown = false; }); }, width);
                const qreal h = link.size.height();
                place(card, std::move(link), 0, y);
                y += h;
            }
            for (int i = 0; i < section->shown.size(); ++i) {
                // The unread tint marks only the last reply shown, which is the newest.
                Block reply = inlineReplyBlock(section->shown[i], ctx, unread && i + 1 == section->shown.size(), width);
                const qreal h = reply.size.height();
                place(card, std::move(reply), 0, y);
                y += h;
            }
        }
        divider(card, y, width);
        y += 1;
        if (state.replying && options.onReplyInline) {
            // The inline composer: the user's avatar and a framed box with the field, "cancel" and send.
            place(card, avatarBlock(options.currentUserName, 32, 12), kPad, y + 12);
            // The frame starts after the avatar and its gap and ends at the right padding. Its
            // height is the editor, 6 above and below it, a button row of 30 and 8 at the bottom:
            // an editor 20 high gives a frame of 70, with the field from 6 to 26 and the buttons
            // from 32 to 62.
            const QRectF frame(kPad + 32 + 10, y + 12, width - 2 * kPad - 42, ctx.editorHeight + 12 + 30 + 8);
            const bool canSend = !state.sending && !ctx.inlineTextEmpty;
            card.parts.push_back({frame, [](QPainter& p, const QRectF& r, const PaintContext&) {
                                      p.setPen(QPen(kAccent, 1.5));
                                      p.setBrush(Qt::white);
                                      p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
                                  }});
            // The card paints only the frame. This rectangle reserves the place for the field and
            // is set in the card's own coordinates.
            card.editor = QRectF(frame.left() + 10, frame.top() + 6, frame.width() - 20, ctx.editorHeight);
            const QRectF send(frame.right() - 8 - 30, frame.bottom() - 8 - 30, 30, 30);
            Block cancel = textBlock(tr(QStringLiteral("cancel")), 500, 14, kMuted, 120);
            // The tap area is the text with 6 on each side and the same height as the send button,
            // with a gap of 6 between the two.
            const QRectF cancelRect(send.left() - 6 - cancel.size.width() - 12, send.top(), cancel.size.width() + 12,
                                    30);
            const QSizeF cancelSize = cancel.size;
            place(card, std::move(cancel), cancelRect.left() + 6, cancelRect.center().y() - cancelSize.height() / 2);
            card.hits.push_back(tapPlace(
                cancelRect, [change, id] { change(id, [](PostCardState& s) { s.replying = false; }); },
                QStringLiteral("cancel")));
            const bool sending = state.sending;
            card.parts.push_back({send, [sending, canSend](QPainter& p, const QRectF& r, const PaintContext& c) {
                                      QColor fill = kAccent;
                                      // The button is dimmed when there is nothing to send, but
                                      // not while sending, when it shows the spinner.
                                      if (!canSend && !sending) fill.setAlphaF(0.4f);
                                      p.setPen(Qt::NoPen);
                                      p.setBrush(fill);
                                      p.drawEllipse(r);
                                      p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                                      p.setBrush(Qt::NoBrush);
                                      const QPointF m = r.center();
                                      if (sending) {
                                          // One turn a second: 250 ms into the second gives 90
                                          // degrees. drawArc() counts in sixteenths of a degree
                                          // and anticlockwise, so the negative start makes the arc
                                          // of 270 degrees turn clockwise. It moves only when the
                                          // card is painted again with a new time.
                                          const int start = int(c.nowMs % 1000 * 360 / 1000);
                                          p.drawArc(r.adjusted(8, 8, -8, -8), -start * 16, 270 * 16);
                                          return;
                                      }
                                      p.drawLine(m + QPointF(0, 6), m + QPointF(0, -6));
                                      p.drawLine(m + QPointF(-5, -1), m + QPointF(0, -6));
                                      p.drawLine(m + QPointF(5, -1), m + QPointF(0, -6));
                                  }});
            // Copied for the later tap and tested there, since a context may come without it.
            const auto sendInline = ctx.sendInline;
            card.hits.push_back(tapPlace(
                send,
                [sendInline, id] {
                    if (sendInline) sendInline(id);
                },
                QStringLiteral("send")));
            y = frame.bottom() + 12;
        } else {
            // The reply button with the card's rounded lower corners.
            const QRectF button(0, y, width, 48);
            Block text = textBlock(tr(QStringLiteral("reply")), 700, 16, kDark, width - 60);
            const qreal textWidth = text.size.width(), textHeight = text.size.height();
            // Centres the icon of 20, the gap of 10 and the text as one group. On a card 400 wide
            // with a text of 50 the icon starts at 160 and the text at 190.
            const qreal x = (width - 20 - 10 - textWidth) / 2;
            card.parts.push_back({QRectF(x, y + 14, 20, 20), [](QPainter& p, const QRectF& r, const PaintContext&) {
                                      p.setPen(QPen(kDark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                                      p.setBrush(Qt::NoBrush);
                                      // Two strokes make the arrow head, then a second subpath
                                      // runs from its tip to the right and bends down.
                                      QPainterPath arrow;
                                      arrow.moveTo(r.left() + 8, r.top() + 4);
                                      arrow.lineTo(r.left() + 2, r.top() + 10);
                                      arrow.lineTo(r.left() + 8, r.top() + 16);
                                      arrow.moveTo(r.left() + 2, r.top() + 10);
                                      arrow.cubicTo(r.left() + 12, r.top() + 10, r.right(), r.top() + 11, r.right(),
                                                    r.bottom());
                                      p.drawPath(arrow);
                                  }});
            place(card, std::move(text), x + 30, y + (48 - textHeight) / 2);
            // Decided while building, so the tap either opens the inline composer through the
            // card's state or opens the thread.
            const bool inlineReply = bool(options.onReplyInline);
            card.hits.push_back(tapPlace(
                button,
                [change, id, open, row, inlineReply] {
                    if (inlineReply) {
                        change(id, [](PostCardState& s) { s.replying = true; });
                    } else {
                        open(row);
                    }
                },
                QStringLiteral("reply")));
            y += 48;
        }
    }

    // The card itself, under everything: white, a soft shadow and the unread border.
    card.parts.insert(card.parts.begin(),
                      Part{QRectF(0, 0, width, y), [unread](QPainter& p, const QRectF& r, const PaintContext&) {
                               p.setPen(Qt::NoPen);
                               p.setBrush(QColor(0, 0, 0, 12));
                               p.drawRoundedRect(r.translated(0, 2), 16, 16);
                               // The outline is centred on its path, so the rectangle shrinks by
                               // half the line width and the border stays inside the card. The
                               // shadow is the same shape moved down by 2.
                               const qreal w = unread ? 1.5 : 1;
                               p.setPen(QPen(unread ? kAccent : kBorder, w));
                               p.setBrush(Qt::white);
                               p.drawRoundedRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), 16, 16);
                           }});
    // The height is known only now, which is why the background was added last, although at the
    // front of the parts.
    card.size = QSizeF(width, y);
    return card;
}

}  // namespace chat_detail
}  // namespace shared
