/*
 * Shows conversations as hand-painted rows of one height, with swipe actions, a join pill and
 * keyboard focus. Model signals drop prepared layouts, compare unread counts and start the bounce,
 * grow-in and fade-out animations; these ask for repaints, and painting reads their current
 * values. rowPaint keeps one prepared layout per conversation id, which the delegate draws. Clicks
 * and keys both end in openRowPart. At most one row is swiped at a time, held in m_swipeId and
 * m_swipe.
 */
#include "conversation_screens/list/conversations_list_widget.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVariantAnimation>

#include "common/parser.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/list/conversation_list_model.h"
#include "conversation/services/registered.h"
#include "conversation_screens/widgets/conversation_avatars.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace conversation {

using conversation_domain::ConversationKind;
using conversation_domain::PresenceLevel;
using shared::units::h;

namespace {

const QColor kRowTeal = shared::AppColors::secondary.s2;
const QColor kRowAccent(0x115E59);
const QColor kRowInk(0x0B1420);
const QColor kRowGrey = shared::AppColors::foreground.s3;
const QColor kRowSelectedRow(0xE7F4EF);
const QColor kRowHoverRow(0xF1F5F9);
const QColor kRowPressTint(0x0B, 0x14, 0x20, 0x14);
const QColor kRowDivider(0xEAEEF2);
const QColor kRowMoreAction(0x8A95A4);
const QColor kRowMutedPill(0xD7DCE2);
const QColor kRowMutedPillText(0x3F4A5A);

constexpr int kRowBounceMs = 450;
// The join pill: the icon's inset, its size, the gap to the label and the
// label's end inset (design units); the pill is as wide as all of them and
// its label.
constexpr qreal kJoinIconInset = 9;
constexpr qreal kJoinIcon = 13;
constexpr qreal kJoinGap = 4;
constexpr qreal kJoinEndInset = 8;
constexpr int kRowRevealMs = 300;
constexpr qreal kRowSwipeShare = 0.44;

QFont fontOf(const shared::FontFamily& family, qreal size) { return family.builder(size, kRowInk).font(); }

// The badge's size during a bounce: a swell to 1.3 in the first 35 % of the time, then an elastic
// return to 1 that swings a little past it. At t = 0.175 the cubic curve gives 0.875, so the scale
// is 1 + 0.3 × 0.875 = 1.2625.
qreal rowBounceScale(qreal t) {
    if (t <= 0 || t >= 1) return 1;
    if (t < 0.35) return 1 + 0.3 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t / 0.35);
    return 1 + 0.3 * (1 - QEasingCurve(QEasingCurve::OutElastic).valueForProgress((t - 0.35) / 0.65));
}

QString myAvatarSso() {
    if (!shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) return QString();
    const auto& user = shared::currentUserProvider().coreUserModel().value();
    return user ? user->ssoId : QString();
}

std::optional<common::DateTime> rowTime(const ConversationViewItem& row) {
    if (row.lastMessage && row.lastMessage->sentAt) return row.lastMessage->sentAt;
    if (row.lastMessageAt) return row.lastMessageAt;
    return row.createdAt;
}

bool hasPresence(const ConversationViewItem& row) {
    return row.kind == ConversationKind::dm && row.peerSsoId.has_value();
}

// A call outranks the presence level, so an idle peer in a call gets the red dot and not the amber
// one.
QColor presenceColour(const ConversationViewItem& row) {
    if (row.inCall) return QColor(0xEF4444);
    switch (row.presenceLevel) {
        case PresenceLevel::active: return QColor(0x22A447);
        case PresenceLevel::idle: return QColor(0xF5A524);
        case PresenceLevel::offline: break;
    }
    return QColor(0x9AA3AF);
}

QPainterPath mutedSpeaker() {
    QPainterPath path;
    path.moveTo(3.5, 10);
    path.lineTo(3.5, 14);
    path.lineTo(6.5, 14);
    path.lineTo(11.5, 18);
    path.lineTo(11.5, 6);
    path.lineTo(6.5, 10);
    path.closeSubpath();
    path.moveTo(16, 9.5);
    path.lineTo(21, 14.5);
    path.moveTo(21, 9.5);
    path.lineTo(16, 14.5);
    return path;
}

bool statusShown(const ConversationViewItem& row) {
    return row.status && row.status->isActive() && !row.status->emoji.isEmpty();
}

// Where each part of one row lies, for a row slot and its content offset.
struct RowGeometry {
    QRectF card;  // the row's own background
    // A part that the row lacks keeps an empty rectangle: painting skips it and partRect reports
    // no place for it. layoutRow must therefore leave an absent part unset.
    QRectF circle;
    QRectF avatar;
    QRectF title;
    QRectF emoji;
    QRectF time;
    QRectF preview;
    QRectF join;
    QRectF badge;
    QRectF muted;
    QString timeText;
    QString badgeText;
};

// State beside the row's content that changes the layout. paint and partRect must fill it alike,
// or clicks would land beside the drawn parts.
struct RowFlags {
    bool desktop = false;
    bool selecting = false;
    bool joinable = false;

    bool operator==(const RowFlags&) const = default;
};

QString rowTimeText(const ConversationViewItem& row) {
    const auto time = rowTime(row);
    if (!time) return QString();
    QString text = common::FormatDateTimeExtension::formatRelativeTime(*time);
    if (text == QLatin1String("yesterday")) text = shared::tr(text);
    return text;
}

// Works from both edges inwards, and title and preview get what is left between. On the desktop a
// slot 320 wide gives a card from 8 to 312 and contents from 20 to 300; with h(46) at 46 the
// avatar ends at 66 and the text starts at 78. The result is in the slot's coordinates: rowPaint
// passes a slot at the origin, partRect the real one.
RowGeometry layoutRow(const QRect& slot, const ConversationViewItem& row, RowFlags flags, const QString& timeText) {
    RowGeometry g;
    const qreal side = flags.desktop ? 8 : 0;
    g.card = flags.desktop ? QRectF(slot).adjusted(side, 1, -side, -1) : QRectF(slot);
    const qreal pad = flags.desktop ? 12 : 16;
    qreal x = g.card.left() + pad;
    const qreal right = g.card.right() - pad;
    const qreal midY = g.card.center().y();
    if (flags.selecting) {
        const qreal c = h(22);
        g.circle = QRectF(x, midY - c / 2, c, c);
        x += c + h(12);
    }
    const qreal a = h(46);
    g.avatar = QRectF(x, midY - a / 2, a, a);
    x += a + 12;
    const bool unread = row.unreadCount > 0;
    const QFontMetricsF titleMetrics(fontOf(unread ? shared::TextStyles::bold : shared::TextStyles::medium, 15));
    const QFontMetricsF timeMetrics(fontOf(unread ? shared::TextStyles::bold : shared::TextStyles::medium, 12));
    const QFontMetricsF previewMetrics(fontOf(shared::TextStyles::regular, 14));
    const qreal gap = flags.desktop ? 2 : h(4);
    const qreal line1 = titleMetrics.height();
    const qreal line2 = qMax(previewMetrics.height(), h(20));
    const qreal top = midY - (line1 + gap + line2) / 2;
    // First line: the title, its emoji, the time at the end.
    qreal titleRight = right;
    if (!timeText.isEmpty()) {
        g.timeText = timeText;
        const qreal w = timeMetrics.horizontalAdvance(g.timeText) + 1;
        g.time = QRectF(right - w, top, w, line1);
        titleRight = g.time.left() - 8;
    }
    // The extra pixel keeps a title that fits from being elided by rounding. A negative width is
    // cut to 0 further down.
    qreal titleWidth = qMin(titleMetrics.horizontalAdvance(row.title) + 1, titleRight - x);
    if (statusShown(row)) {
        const qreal e = QFontMetricsF(fontOf(shared::TextStyles::regular, 14)).horizontalAdvance(row.status->emoji) + 2;
        // The emoji keeps its room and the title gives way. With 200 units for both and an emoji
        // of 20, the title gets at most 176; the emoji follows after a gap of 4 and ends at 200.
        titleWidth = qMin(titleWidth, titleRight - x - e - 4);
        g.emoji = QRectF(x + qMax<qreal>(0, titleWidth) + 4, top, e, line1);
    }
    g.title = QRectF(x, top, qMax<qreal>(0, titleWidth), line1);
    // Second line: the preview, then the pill, the badge and the mark from the end.
    const qreal y2 = top + line1 + gap;
    // end moves left as each part is placed, so a missing part leaves no hole. With right at 300
    // and h(15) at 15, a mute mark takes 285 to 300 and the next part ends at 277.
    qreal end = right;
    if (row.isMuted) {
        const qreal m = h(15);
        g.muted = QRectF(end - m, y2 + (line2 - m) / 2, m, m);
        end = g.muted.left() - 8;
    }
    if (unread) {
        g.badgeText = QString::number(row.unreadCount);
        const qreal ph = h(20);
        const qreal w =
            qMax(ph, QFontMetricsF(fontOf(shared::TextStyles::bold, 12)).horizontalAdvance(g.badgeText) + h(12));
        g.badge = QRectF(end - w, y2 + (line2 - ph) / 2, w, ph);
        end = g.badge.left() - 8;
    }
    // While selecting, the pill's rectangle stays empty, so hitTest cannot report it and the tap
    // ticks the row instead.
    if (flags.joinable && !flags.selecting) {
        const QString label = shared::tr(QStringLiteral("join_call"));
        const qreal ph = h(22);
        // The sum must match the insets that paintJoin uses. With h(n) equal to n, 9 + 13 + 4 + 8
        // is 34, so a label of 70 gives a pill of 104.
        const qreal w = std::ceil(QFontMetricsF(fontOf(shared::TextStyles::bold, 12)).horizontalAdvance(label) +
                                  h(kJoinIconInset + kJoinIcon + kJoinGap + kJoinEndInset));
        g.join = QRectF(end - w, y2 + (line2 - ph) / 2, w, ph);
        end = g.join.left() - h(8);
    }
    g.preview = QRectF(x, y2, qMax<qreal>(0, end - x), line2);
    return g;
}

QStaticText staticLine(const QString& text, const QFont& font) {
    QStaticText line(text);
    // Titles and messages may contain tags, which the default automatic format would read as
    // markup.
    line.setTextFormat(Qt::PlainText);
    // Shapes the glyphs ahead of time. Qt lays the line out again if the painter has another font
    // when drawing, so callers of drawLine set the same font first.
    line.prepare(QTransform(), font);
    return line;
}

// Draws a prepared line inside `box` as drawText would with these alignments.
void drawLine(QPainter* p, const QRectF& box, const QStaticText& line, Qt::Alignment align) {
    const QSizeF size = line.size();
    qreal x = box.left();
    if (align & Qt::AlignRight) x = box.right() - size.width();
    if (align & Qt::AlignHCenter) x = box.center().x() - size.width() / 2;
    p->drawStaticText(QPointF(x, box.top() + (box.height() - size.height()) / 2), line);
}

}  // namespace

// One row laid out for its content, its size and its flags, with its texts
// shaped and elided once: kept while the row stays on screen and its content
// unchanged, so a frame that only moves or scrolls rows draws glyphs and
// shapes, not text layout. Geometry is relative to the row's slot.
struct ConversationRowPaint {
    // What the layout was made for, besides the row's content.
    struct Inputs {
        // rowPaint compares all of these at once and rebuilds the row on a difference. Anything
        // else that affects the layout without being part of the row must be added here, or a
        // stale row would stay on screen.
        QSize slotSize;
        RowFlags flags;
        QDate day;  // the time text says "yesterday" or a date relative to this day
        QString locale;
        QString mySso;
        bool emojiShown = false;  // a status runs out with time, not with a change of the row

        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs;

    RowGeometry g;
    QColor avatarColour;
    QFont titleFont;
    QFont timeFont;
    QFont emojiFont;
    QFont senderFont;
    QFont previewFont;
    QFont badgeFont;
    QFont initialsFont;
    QStaticText title;
    QStaticText emoji;
    QStaticText time;
    QStaticText sender;
    QStaticText preview;
    QStaticText badge;
    QStaticText initials;
    QRectF senderBox;
    QRectF previewBox;
    // The avatar's look without a picture, drawn once at the device's pixel ratio.
    mutable QImage avatar;
};

// Paints one row of its list; the list owns everything that changes over time.
class ConversationRowDelegate : public QStyledItemDelegate {
public:
    explicit ConversationRowDelegate(ConversationsListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    // Depends on nothing in the row: the uniform item size, the scroll shift for whole pages and
    // the trimming of the cache all count on one height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), ConversationsListWidget::rowHeight(m_list->m_options.desktop)};
    }

    // Paints back to front: uncovered actions first, then the card and its contents, moved by the
    // swipe. The outer save and restore take back opacity, scale and shift, which would otherwise
    // carry over to the next row.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ConversationViewItem& row = m_list->m_model->at(index.row());
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QRect slot = option.rect;
        // A row growing in is drawn squeezed from 70 % while it fades in.
        if (auto* reveal = m_list->m_reveals.value(row.id)) {
            const qreal t = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(reveal->currentValue().toReal());
            p->setOpacity(t);
            const qreal scale = 0.7 + 0.3 * t;
            // The shift keeps the row's top in place under the scale. With a top of 140 and a
            // scale of 0.7 the shift is 42, and 140 lands at 42 + 98 = 140, while the bottom of a
            // 70-high row rises from 210 to 189.
            p->translate(0, slot.top() * (1 - scale));
            p->scale(1, scale);
        }
        const RowFlags flags{m_list->m_options.desktop, m_list->m_selecting, m_list->isJoinable(row.id)};
        const qreal offset = m_list->swipeOffset(row.id);
        // The actions stay put while the row slides off them, so they are painted before the shift
        // below, in viewport coordinates.
        if (offset > 0) paintActions(p, slot, offset);
        p->translate(slot.left() - offset, slot.top());
        // The reference points into the cache and must not be kept beyond this call: paintEvent
        // trims the cache once the rows are painted.
        const ConversationRowPaint& cached = m_list->rowPaint(row, slot.size(), flags.joinable);
        const RowGeometry& g = cached.g;
        paintBackground(p, g, row, index.row(), offset > 0);
        if (flags.selecting) {
            const auto icon = row.isSelected ? shared::AppIcons::selectCircle() : shared::AppIcons::unselectCircle();
            icon.paint(*p, g.circle);
        }
        paintAvatar(p, cached, row);
        paintPresence(p, g.avatar, row);
        paintTexts(p, cached, row);
        if (!g.join.isEmpty()) paintJoin(p, g.join);
        if (!g.badge.isEmpty()) paintBadge(p, cached, row);
        if (m_list->hasFocus() && m_list->m_focusByKeys && m_list->m_focusRow == index.row()) {
            const bool onPill = m_list->m_focusPart == ConversationsListWidget::Part::joinPill && !g.join.isEmpty();
            const QRectF box = onPill ? g.join.adjusted(-3, -3, 3, 3) : g.card;
            shared::paintFocusRing(*p, box, onPill ? box.height() / 2 : (m_list->m_options.desktop ? 10 : 2));
        }
        if (!g.muted.isEmpty()) {
            p->save();
            p->translate(g.muted.topLeft());
            p->scale(g.muted.width() / 24, g.muted.height() / 24);
            QPen pen(QColor(0x8A95A4), 2);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawPath(mutedSpeaker());
            p->restore();
        }
        p->restore();
    }

private:
    void paintBackground(QPainter* p, const RowGeometry& g, const ConversationViewItem& row, int index,
                         bool swiped) const {
        // Selection wins over hover, and hover over a swipe. When none applies the colour stays
        // invalid, nothing is filled and the list's base colour shows.
        QColor fill;
        if (m_list->m_selectedId && *m_list->m_selectedId == row.id)
            fill = kRowSelectedRow;
        else if (m_list->m_hoverRow == index)
            fill = kRowHoverRow;
        else if (swiped)
            fill = m_list->m_options.desktop ? Qt::white : m_list->viewport()->palette().color(QPalette::Base);
        const qreal radius = m_list->m_options.desktop ? 10 : 0;
        QPainterPath card;
        card.addRoundedRect(g.card, radius, radius);
        if (fill.isValid()) p->fillPath(card, fill);
        if (m_list->m_pressing && m_list->m_pressRow == index && !m_list->m_dragging) p->fillPath(card, kRowPressTint);
        if (!m_list->m_options.desktop) {
            p->setPen(QPen(kRowDivider, 1));
            p->drawLine(QPointF(g.card.left() + 16 + h(46) + 12, g.card.bottom() - 0.5),
                        QPointF(g.card.right(), g.card.bottom() - 0.5));
        }
    }

    void paintActions(QPainter* p, const QRect& slot, qreal offset) const {
        const ConversationsListWidget::Part parts[] = {ConversationsListWidget::Part::more,
                                                       ConversationsListWidget::Part::archive};
        p->save();
        // QRect::right() is one less than the edge, hence the + 1: a slot from 0 with width 320
        // and an offset of 50 shows its actions from 270 to 320. The clip keeps icons and labels
        // inside that strip.
        p->setClipRect(QRectF(slot.right() + 1 - offset, slot.top(), offset, slot.height()));
        for (auto part : parts) {
            const QRect box = m_list->partRect(m_list->indexAt(slot.center()).row(), part);
            if (box.isEmpty()) continue;
            const bool more = part == ConversationsListWidget::Part::more;
            p->fillRect(box, more ? kRowMoreAction : kRowTeal);
            const qreal ih = h(22);
            const QString label = shared::tr(more ? QStringLiteral("more") : QStringLiteral("archive"));
            const QFont font = fontOf(shared::TextStyles::medium, 12);
            const qreal lh = QFontMetricsF(font).height();
            const qreal top = box.center().y() - (ih + 4 + lh) / 2;
            const auto icon = more ? shared::AppIcons::dotsIcon({.color = Qt::white})
                                   : shared::AppIcons::boxIcon({.color = Qt::white});
            icon.paint(*p, QRectF(box.center().x() - ih / 2, top, ih, ih));
            p->setFont(font);
            p->setPen(Qt::white);
            p->drawText(QRectF(box.left(), top + ih + 4, box.width(), lh), Qt::AlignCenter,
                        QFontMetricsF(font).elidedText(label, Qt::ElideRight, box.width() - 4));
        }
        p->restore();
    }

    void paintAvatar(QPainter* p, const ConversationRowPaint& cached, const ConversationViewItem& row) const {
        const QRectF& box = cached.g.avatar;
        const QString photo = row.photoUrl.value_or(QString());
        // Pictures are asked for in device pixels, to be sharp on dense screens. While there is
        // none the plain look is drawn, and pictureReady later repaints the viewport.
        const qreal ratio = m_list->devicePixelRatioF();
        const QImage* picture =
            photo.isEmpty() ? nullptr : m_list->m_pictures->picture(photo, (box.size() * ratio).toSize());
        if (picture) {
            paintAvatarLook(p, box, cached, row, picture);
            return;
        }
        // Without a picture the look depends on the row alone: drawn once, then copied.
        if (cached.avatar.isNull() || cached.avatar.devicePixelRatio() != ratio) {
            // Made again when the pixel ratio changes, as on a move to another screen, since the
            // old image would be scaled. rowPaint clears it whenever the row is laid out anew.
            cached.avatar = QImage((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            cached.avatar.setDevicePixelRatio(ratio);
            cached.avatar.fill(Qt::transparent);
            QPainter painter(&cached.avatar);
            painter.setRenderHint(QPainter::Antialiasing);
            paintAvatarLook(&painter, QRectF(QPointF(0, 0), box.size()), cached, row, nullptr);
        }
        p->drawImage(box.topLeft(), cached.avatar);
    }

    // Draws into either painter: the viewport's with a picture, the cached image's without one.
    // Meeting, channel and external avatars ignore the picture.
    static void paintAvatarLook(QPainter* p, const QRectF& box, const ConversationRowPaint& cached,
                                const ConversationViewItem& row, const QImage* picture) {
        const QColor& colour = cached.avatarColour;
        const auto kind = row.kind;
        if (kind == ConversationKind::group && row.isMeeting) {
            ConversationAvatars::paintMeeting(*p, box, colour);
        } else if (kind == ConversationKind::group) {
            ConversationAvatars::paintGroup(*p, box, colour, picture);
        } else if (kind == ConversationKind::channel) {
            ConversationAvatars::paintChannel(*p, box, colour);
        } else if (kind == ConversationKind::external) {
            ConversationAvatars::paintExternal(*p, box);
        } else if (kind == ConversationKind::agent) {
            ConversationAvatars::paintAgent(*p, box, picture);
        } else {
            QPainterPath circle;
            circle.addEllipse(box);
            if (picture) {
                p->save();
                p->setClipPath(circle, Qt::IntersectClip);
                p->drawImage(box, *picture);
                p->restore();
            } else {
                p->fillPath(circle, colour);
                p->setFont(cached.initialsFont);
                p->setPen(Qt::white);
                drawLine(p, box, cached.initials, Qt::AlignCenter);
            }
        }
    }

    // A smaller coloured disc on a white one leaves a white ring. With h(n) equal to n and an
    // avatar ending at 66, the white disc spans 53 to 67 and the coloured one is 14 − 5 = 9 wide.
    void paintPresence(QPainter* p, const QRectF& avatar, const ConversationViewItem& row) const {
        if (!hasPresence(row)) return;
        const qreal d = h(14);
        const QRectF dot(avatar.right() + h(1) - d, avatar.bottom() + h(1) - d, d, d);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawEllipse(dot);
        const qreal ring = h(2.5);
        p->setBrush(presenceColour(row));
        p->drawEllipse(dot.adjusted(ring, ring, -ring, -ring));
    }

    void paintTexts(QPainter* p, const ConversationRowPaint& cached, const ConversationViewItem& row) const {
        const bool unread = row.unreadCount > 0;
        const RowGeometry& g = cached.g;
        p->setFont(cached.titleFont);
        p->setPen(kRowInk);
        drawLine(p, g.title, cached.title, Qt::AlignLeft | Qt::AlignVCenter);
        if (!g.emoji.isEmpty()) {
            p->setFont(cached.emojiFont);
            drawLine(p, g.emoji, cached.emoji, Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (!g.time.isEmpty()) {
            p->setFont(cached.timeFont);
            p->setPen(unread ? kRowAccent : kRowGrey);
            drawLine(p, g.time, cached.time, Qt::AlignRight | Qt::AlignVCenter);
        }
        // The preview: the sender in bold teal, then the message.
        if (!cached.senderBox.isEmpty()) {
            p->setFont(cached.senderFont);
            p->setPen(kRowAccent);
            drawLine(p, cached.senderBox, cached.sender, Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (!cached.previewBox.isEmpty()) {
            p->setFont(cached.previewFont);
            p->setPen(unread ? kRowInk : kRowGrey);
            drawLine(p, cached.previewBox, cached.preview, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

    void paintJoin(QPainter* p, const QRectF& box) const {
        QPainterPath pill;
        pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
        p->fillPath(pill, QColor(0x22A447));
        const qreal ih = h(kJoinIcon);
        shared::AppIcons::chatActionCall({.color = Qt::white})
            .paint(*p, QRectF(box.left() + h(kJoinIconInset), box.center().y() - ih / 2, ih, ih));
        p->setFont(fontOf(shared::TextStyles::bold, 12));
        p->setPen(Qt::white);
        p->drawText(box.adjusted(h(kJoinIconInset) + ih + h(kJoinGap), 0, -h(kJoinEndInset), 0),
                    Qt::AlignLeft | Qt::AlignVCenter, shared::tr(QStringLiteral("join_call")));
    }

    void paintBadge(QPainter* p, const ConversationRowPaint& cached, const ConversationViewItem& row) const {
        const RowGeometry& g = cached.g;
        const qreal scale = m_list->badgeScale(row.id);
        p->save();
        // With the origin at the badge's centre the bounce swells it evenly: at 1.3 a badge of 20
        // is drawn 26 wide, while the layout around it stays as it is.
        p->translate(g.badge.center());
        p->scale(scale, scale);
        const QRectF box(-g.badge.width() / 2, -g.badge.height() / 2, g.badge.width(), g.badge.height());
        QPainterPath pill;
        pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
        p->fillPath(pill, row.isMuted ? kRowMutedPill : kRowTeal);
        p->setFont(cached.badgeFont);
        p->setPen(row.isMuted ? kRowMutedPillText : Qt::white);
        drawLine(p, box, cached.badge, Qt::AlignCenter);
        p->restore();
    }

    ConversationsListWidget* m_list;
};

namespace {
// The scroll positions that lists keep between their lives, by storage key.
struct StoredOffsets {
    QHash<QString, int> byKey;
};
}  // namespace

void onRowCountChange(QAbstractItemModel* model, QObject* context, std::function<void()> onChange) {
    QObject::connect(model, &QAbstractItemModel::modelReset, context, onChange);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, onChange);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, onChange);
}

qreal ConversationsListWidget::bounceScale(qreal progress) { return rowBounceScale(progress); }

std::shared_ptr<ConversationListCalls> ConversationListCalls::of(common::ServiceLocator& locator) {
    return common::wiringState<ConversationListCalls>(locator);
}

// Empties the hash that lists with a storage key share. A list still on screen writes its position
// again on its next scroll.
void ConversationsListWidget::clearStoredOffsets() { common::wiringState<StoredOffsets>()->byKey.clear(); }

// Avatar plus room above and below. With h(n) equal to n both forms come to 70: 46 + 22 + 2 on the
// desktop, where the card is inset by one pixel above and below, and 46 + 24 otherwise.
int ConversationsListWidget::rowHeight(bool desktop) { return qRound(h(46) + (desktop ? h(22) + 2 : h(24))); }

ConversationsListWidget::ConversationsListWidget(ConversationListModel* model, ConversationsListOptions options,
                                                 QWidget* parent)
    : QListView(parent),
      m_model(model),
      m_options(std::move(options)),
      m_pictures(new shared::ChatPictures(this)),
      m_calls(ConversationListCalls::of()) {
    if (m_options.storageKey) {
        const auto stored = common::wiringState<StoredOffsets>();
        // An aliasing pointer: it points at the hash but keeps the whole StoredOffsets object
        // alive for as long as the list needs it.
        m_storedOffsets = std::shared_ptr<QHash<QString, int>>(stored, &stored->byKey);
    }
    setObjectName(QStringLiteral("conversationsList"));
    setModel(m_model);
    setItemDelegate(new ConversationRowDelegate(this));
    setUniformItemSizes(true);
    // Rows take the width the list has now, also when its frame sizes it after the first layout.
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab reaches the rows; a click leaves no ring.
    setFocusPolicy(Qt::TabFocus);
    // The view's own Tab handling is off, so Tab goes through focusNextPrevChild, which stops at
    // the pill or leaves the list.
    setTabKeyNavigation(false);
    if (m_options.desktop) setViewportMargins(0, 6, 0, 0);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, m_options.desktop ? QColor(Qt::white) : QColor(0xF5F7F9));
    setPalette(palette);
    connect(m_pictures, &shared::ChatPictures::pictureReady, viewport(), [this] { viewport()->update(); });

    syncCounts(0, m_model->rowCount() - 1, false);
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        forgetPaints(from.row(), to.row());
        syncCounts(from.row(), to.row(), true);
    });
    // Only a layout owed to moves alone may be skipped; any other change lays out.
    connect(m_model, &QAbstractItemModel::rowsMoved, this, [this] {
        // A count of −1 means that a full layout is already owed, and a move must not turn that
        // into one that may be skipped.
        if (m_laidOut.rows >= 0) m_movedSinceLayout = true;
    });
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, [this] { m_laidOut.rows = -1; });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { m_laidOut.rows = -1; });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        syncCounts(first, last, true);
        // A page put in front comes in above what is shown: nothing grows in.
        if (!m_model->isPrependingPage()) reveal(first, last);
    });
    // Rows put in front or taken from the top as a page leave what is shown where it was.
    connect(m_model, &ConversationListModel::shiftedAtTop, this, [this](int rows) {
        QScrollBar* bar = verticalScrollBar();
        // Read before the layout and applied after it; rows must be negative when a page was taken
        // away. Twenty rows of 70 put in front move a value of 300 to 1700.
        const int value = bar->value() + rows * rowHeight(m_options.desktop);
        // Until the pending layout has run, the bar has its old range and setValue would cut the
        // value to the old maximum.
        executeDelayedItemsLayout();
        bar->setValue(value);
    });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // Both calls need the rows still in the model. The ghosts go first: grabbing a row paints
        // it and can fill the cache again, so forgetting it earlier would leave its layout behind.
        captureGhosts(first, last);
        forgetRows(first, last);
    });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!m_swipeId.isEmpty()) {
            m_swipeId.clear();
            m_swipe = 0;
        }
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_paints.clear();
        m_laidOut.rows = -1;
        // A new page: ids that are gone are forgotten, the others compare.
        QHash<QString, qint64> kept;
        // An id kept with 2 unread that returns with 5 bounces in the sync below; an id not seen
        // before is recorded without a bounce.
        for (int i = 0; i < m_model->rowCount(); ++i) {
            const QString& id = m_model->at(i).id;
            if (m_counts.contains(id)) kept.insert(id, m_counts.value(id));
        }
        for (auto it = m_bounces.begin(); it != m_bounces.end();) {
            if (!kept.contains(it.key())) {
                delete it.value();
                it = m_bounces.erase(it);
            } else {
                ++it;
            }
        }
        m_counts = kept;
        syncCounts(0, m_model->rowCount() - 1, true);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_swipeId.isEmpty() && !m_dragging) closeSwipe();
        // Nothing is stored before the first show, as value changes during the first layouts would
        // overwrite the position waiting to be restored.
        if (m_storedOffsets && m_restored) m_storedOffsets->insert(*m_options.storageKey, value);
        askAboveIfNear();
    });
}

// With a viewport 700 high, this asks for the rows above at a scroll value of 700 or less. It runs
// at each change of the value, so onNearTop may be called many times in a row and must bear that.
void ConversationsListWidget::askAboveIfNear() {
    if (!m_options.onNearTop || !m_model->releasedAbove()) return;
    if (verticalScrollBar()->value() <= viewport()->height()) m_options.onNearTop();
}

ConversationsListWidget::~ConversationsListWidget() = default;

// Returns the row's prepared layout and builds it when it is missing or its inputs differ. Content
// is not compared: a changed row must first lose its entry, which the model's change, removal and
// reset handlers see to.
const ConversationRowPaint& ConversationsListWidget::rowPaint(const ConversationViewItem& row, const QSize& slotSize,
                                                              bool joinable) const {
    const RowFlags flags{m_options.desktop, m_selecting, joinable};
    const QString& locale = shared::Translations::instance().locale().value();
    const QString mySso = myAvatarSso();
    // A row's time text changes with its content or with the day, nothing else.
    const QDate today = m_paintDay.isValid() ? m_paintDay : common::DateTime::now().date();
    const ConversationRowPaint::Inputs inputs{slotSize, flags, today, locale, mySso, statusShown(row)};
    // operator[] adds an empty entry for a new id. The layout itself sits behind a shared pointer,
    // so it does not move when the hash grows.
    std::shared_ptr<ConversationRowPaint>& slotPaint = m_paints[row.id];
    if (slotPaint && slotPaint->inputs == inputs) return *slotPaint;
    if (!slotPaint) slotPaint = std::make_shared<ConversationRowPaint>();
    ConversationRowPaint& r = *slotPaint;
    const QString timeText = rowTimeText(row);
    r.inputs = inputs;
    r.g = layoutRow(QRect(QPoint(0, 0), slotSize), row, flags, timeText);
    const RowGeometry& g = r.g;
    const bool unread = row.unreadCount > 0;
    r.avatarColour = shared::ColorUtils::colorForString(row.title);
    r.titleFont = fontOf(unread ? shared::TextStyles::bold : shared::TextStyles::medium, 15);
    r.timeFont = fontOf(unread ? shared::TextStyles::bold : shared::TextStyles::medium, 12);
    r.emojiFont = fontOf(shared::TextStyles::regular, 14);
    r.senderFont = fontOf(shared::TextStyles::bold, 14);
    r.previewFont = fontOf(shared::TextStyles::regular, 14);
    r.badgeFont = fontOf(shared::TextStyles::bold, 12);
    r.initialsFont = fontOf(shared::TextStyles::bold, 15);
    r.title =
        staticLine(QFontMetricsF(r.titleFont).elidedText(row.title, Qt::ElideRight, g.title.width()), r.titleFont);
    r.emoji = inputs.emojiShown ? staticLine(row.status->emoji, r.emojiFont) : QStaticText();
    r.time = staticLine(timeText, r.timeFont);
    r.badge = staticLine(g.badgeText, r.badgeFont);
    r.initials = staticLine(shared::UserAvatarWidget::initials(row.title), r.initialsFont);
    r.avatar = QImage();
    // The preview: the sender, then the message on what is left of the line.
    qreal x = g.preview.left();
    const qreal right = g.preview.right();
    r.senderBox = QRectF();
    r.previewBox = QRectF();
    if (row.lastMessage) {
        if (const auto sender = previewSender(*row.lastMessage, mySso)) {
            const QFontMetricsF metrics(r.senderFont);
            // The sender may take the whole line, and the message gets the rest: on a line of 200,
            // a sender of 60 leaves 140. A sender that fills the line leaves no message.
            const QString text = metrics.elidedText(*sender + QStringLiteral(": "), Qt::ElideRight, right - x);
            r.sender = staticLine(text, r.senderFont);
            r.senderBox = QRectF(x, g.preview.top(), right - x, g.preview.height());
            x += metrics.horizontalAdvance(text);
        }
    }
    const QString message = row.lastMessage ? previewText(*row.lastMessage) : shared::tr(QStringLiteral("no_messages"));
    // A line break would give the prepared text a second line, and the row has room for one.
    const QString oneLine = QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (right - x > 4) {
        r.preview =
            staticLine(QFontMetricsF(r.previewFont).elidedText(oneLine, Qt::ElideRight, right - x), r.previewFont);
        r.previewBox = QRectF(x, g.preview.top(), right - x, g.preview.height());
    }
    return r;
}

// A dropped layout is simply rebuilt at the next paint, so a range at least as long as the cache
// clears it whole: a change of 500 rows with 20 layouts kept does not walk the 500.
void ConversationsListWidget::forgetPaints(int first, int last) {
    if (m_paints.isEmpty()) return;
    if (last - first + 1 >= m_paints.size()) {
        m_paints.clear();
        return;
    }
    for (int i = qMax(0, first); i <= last && i < m_model->rowCount(); ++i) m_paints.remove(m_model->at(i).id);
}

void ConversationsListWidget::keepVisiblePaints() {
    // Layouts are kept for about a screenful of rows; past twice that, only
    // the rows on screen keep theirs.
    const int height = qMax(1, rowHeight(m_options.desktop));
    // The 2 leaves room for rows cut at the top and bottom edges. A viewport of 700 with rows of
    // 70 gives 12, so trimming starts at the 25th layout and keeps 12 at most.
    const int perScreen = viewport()->height() / height + 2;
    if (m_paints.size() <= 2 * perScreen) return;
    const int first = qMax(0, verticalOffset() / height);
    QHash<QString, std::shared_ptr<ConversationRowPaint>> kept;
    for (int i = first; i < first + perScreen && i < m_model->rowCount(); ++i) {
        const QString& id = m_model->at(i).id;
        if (const auto at = m_paints.constFind(id); at != m_paints.cend()) kept.insert(id, *at);
    }
    m_paints = std::move(kept);
}

void ConversationsListWidget::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (m_restored) return;
    m_restored = true;
    if (m_storedOffsets && m_storedOffsets->contains(*m_options.storageKey)) {
        // The bar must have its range before it can take the stored value, so the layout is done
        // now and not left pending.
        doItemsLayout();
        verticalScrollBar()->setValue(m_storedOffsets->value(*m_options.storageKey));
    }
}

void ConversationsListWidget::setSelecting(bool selecting) {
    if (m_selecting == selecting) return;
    m_selecting = selecting;
    if (selecting && !m_swipeId.isEmpty()) {
        m_swipeId.clear();
        m_swipe = 0;
    }
    viewport()->update();
}

void ConversationsListWidget::setSelectedId(std::optional<QString> id) {
    if (m_selectedId == id) return;
    m_selectedId = std::move(id);
    viewport()->update();
}

// Records the range's unread counts. With animate set, a known id whose count changed to 1 or more
// bounces: 3 to 4 does, 3 to 0 does not, nor does a row seen for the first time. For an empty
// model the range 0 to −1 does nothing.
void ConversationsListWidget::syncCounts(int first, int last, bool animate) {
    for (int i = qMax(0, first); i <= last && i < m_model->rowCount(); ++i) {
        const ConversationViewItem& row = m_model->at(i);
        const auto before = m_counts.constFind(row.id);
        const bool known = before != m_counts.constEnd();
        // Copied before the insert, which can make the iterator invalid.
        const qint64 was = known ? *before : 0;
        m_counts.insert(row.id, row.unreadCount);
        if (animate && known && was != row.unreadCount && row.unreadCount >= 1) bounce(row.id);
    }
}

void ConversationsListWidget::bounce(const QString& id) {
    // A reference to the hash's own slot, so assigning the new animation stores it. It stays there
    // after it ends and is used again.
    QVariantAnimation*& animation = m_bounces[id];
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QVariantAnimation::valueChanged, viewport(), [this] { viewport()->update(); });
    }
    // Starting over lets a second change during a bounce swell the badge anew. The duration is
    // asked for each time, so a changed motion setting takes effect.
    animation->stop();
    animation->setDuration(shared::motion::duration(kRowBounceMs));
    animation->start();
}

qreal ConversationsListWidget::badgeScale(const QString& id) const {
    const auto* animation = m_bounces.value(id);
    if (!animation || animation->state() != QAbstractAnimation::Running) return 1;
    return rowBounceScale(animation->currentValue().toReal());
}

bool ConversationsListWidget::isBouncing(const QString& id) const {
    const auto* animation = m_bounces.value(id);
    return animation && animation->state() == QAbstractAnimation::Running;
}

void ConversationsListWidget::reveal(int first, int last) {
    if (!isVisible() || shared::motion::duration(kRowRevealMs) == 0) return;
    for (int i = first; i <= last && i < m_model->rowCount(); ++i) {
        const QString id = m_model->at(i).id;
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(shared::motion::duration(kRowRevealMs));
        // A row inserted again while it still grows in starts over. The old animation is deleted,
        // so its finished signal cannot remove the new entry.
        delete m_reveals.take(id);
        m_reveals.insert(id, animation);
        connect(animation, &QVariantAnimation::valueChanged, viewport(), [this] { viewport()->update(); });
        connect(animation, &QVariantAnimation::finished, this, [this, id, animation] {
            if (m_reveals.value(id) == animation) m_reveals.remove(id);
            animation->deleteLater();
            viewport()->update();
        });
        animation->start();
    }
}

// Takes a picture of each visible row about to go, so that paintEvent can fade it out after the
// model has let it go.
void ConversationsListWidget::captureGhosts(int first, int last) {
    if (!isVisible() || shared::motion::duration(kRowRevealMs) == 0) return;
    for (int i = first; i <= last; ++i) {
        const QRect rect = visualRect(m_model->index(i));
        if (!rect.intersects(viewport()->rect())) continue;
        Ghost ghost;
        ghost.picture = viewport()->grab(rect);
        ghost.rect = rect;
        ghost.animation = new QVariantAnimation(this);
        ghost.animation->setStartValue(0.0);
        ghost.animation->setEndValue(1.0);
        ghost.animation->setDuration(shared::motion::duration(kRowRevealMs));
        QVariantAnimation* animation = ghost.animation;
        connect(animation, &QVariantAnimation::valueChanged, viewport(), [this] { viewport()->update(); });
        connect(animation, &QVariantAnimation::finished, this, [this, animation] {
            m_ghosts.removeIf([animation](const Ghost& g) { return g.animation == animation; });
            animation->deleteLater();
            viewport()->update();
        });
        m_ghosts << ghost;
        animation->start();
    }
}

// Must run while the rows are still in the model, since their ids are read from it. take gives
// null for an id without an animation, and deleting null does nothing.
void ConversationsListWidget::forgetRows(int first, int last) {
    for (int i = first; i <= last && i < m_model->rowCount(); ++i) {
        const QString& id = m_model->at(i).id;
        m_counts.remove(id);
        m_paints.remove(id);
        delete m_bounces.take(id);
        delete m_reveals.take(id);
        if (m_swipeId == id) {
            m_swipeId.clear();
            m_swipe = 0;
        }
    }
}

// The skip needs a move since the last layout and the same row count and viewport size. A lone
// move only repaints; an insertion sets the remembered count to −1, so the full layout runs.
void ConversationsListWidget::doItemsLayout() {
    // Rows are all of one height: a move changes no place, and a layout
    // pending for moves alone would only walk every row again.
    if (m_movedSinceLayout && m_laidOut == LayoutInputs{m_model->rowCount(), viewport()->size()}) {
        m_movedSinceLayout = false;
        viewport()->update();
        return;
    }
    m_movedSinceLayout = false;
    m_laidOut = {m_model->rowCount(), viewport()->size()};
    QListView::doItemsLayout();
}

void ConversationsListWidget::paintEvent(QPaintEvent* event) {
    // Fixes the day for the whole frame, so rows painted around midnight agree and the clock is
    // not read for each cached row.
    m_paintDay = common::DateTime::now().date();
    QListView::paintEvent(event);
    m_paintDay = QDate();
    // Ghosts go over the rows that have closed up beneath them. The top stays while the height
    // shrinks to 70 %, from 70 to 49, and the opacity falls to 0.
    if (!m_ghosts.isEmpty()) {
        QPainter p(viewport());
        for (const Ghost& ghost : m_ghosts) {
            const qreal t =
                QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(ghost.animation->currentValue().toReal());
            p.setOpacity(1 - t);
            const qreal scale = 1 - 0.3 * t;
            // The source rectangle counts the pixmap's device pixels and the target logical units;
            // at a pixel ratio of 2 the source is twice as wide as the target.
            p.drawPixmap(QRectF(ghost.rect.left(), ghost.rect.top(), ghost.rect.width(), ghost.rect.height() * scale),
                         ghost.picture, QRectF(ghost.picture.rect()));
        }
    }
    m_pictures->endFrame();
    keepVisiblePaints();
}

// The width of an open swipe, shared by one or two buttons. On a desktop viewport of 320 the card
// is 304 wide, and 44 % of it is 133.76.
qreal ConversationsListWidget::actionsWidth() const {
    const qreal card = viewport()->width() - (m_options.desktop ? 16 : 0);
    return kRowSwipeShare * card;
}

bool ConversationsListWidget::swipeable(int row) const {
    if (row < 0 || row >= m_model->rowCount() || m_selecting) return false;
    if (!m_options.onArchive && !m_options.onMore) return false;
    return m_model->at(row).kind != ConversationKind::agent;
}

std::optional<QString> ConversationsListWidget::openRowId() const {
    if (m_swipeId.isEmpty() || m_swipe < actionsWidth() - 0.5) return std::nullopt;
    return m_swipeId;
}

qreal ConversationsListWidget::swipeOffset(const QString& id) const { return id == m_swipeId ? m_swipe : 0; }

// Gives a part's place in the viewport, or an empty rectangle when the row does not have it now.
// Actions are measured from the card's resting right edge; other parts move with the swipe.
QRect ConversationsListWidget::partRect(int row, Part part) const {
    if (row < 0 || row >= m_model->rowCount()) return {};
    const QRect slot = visualRect(m_model->index(row));
    if (slot.isEmpty()) return {};
    const ConversationViewItem& item = m_model->at(row);
    if (part == Part::more || part == Part::archive) {
        const qreal offset = swipeOffset(item.id);
        if (offset <= 0) return {};
        const bool withMore = bool(m_options.onMore);
        const bool withArchive = bool(m_options.onArchive);
        if ((part == Part::more && !withMore) || (part == Part::archive && !withArchive)) return {};
        const int count = int(withMore) + int(withArchive);
        const qreal cardRight = slot.right() + 1 - (m_options.desktop ? 8 : 0);
        const qreal width = actionsWidth() / count;
        const int position = part == Part::more ? 0 : (withMore ? 1 : 0);
        // On a desktop row 320 wide with both handlers, cardRight is 312 and each button is 66.88
        // wide: more starts at 178.24 and archive at 245.12.
        const qreal left = cardRight - actionsWidth() + position * width;
        const QRectF box(left, slot.top() + (m_options.desktop ? 1 : 0), width,
                         slot.height() - (m_options.desktop ? 2 : 0));
        // Cut to what the swipe has uncovered: at an offset of 50 the strip starts at 262, so
        // archive shows from there and more is still empty. A covered button cannot be clicked.
        return box.toAlignedRect().intersected(
            QRectF(cardRight - offset, slot.top(), offset, slot.height()).toAlignedRect());
    }
    const RowFlags flags{m_options.desktop, m_selecting, isJoinable(item.id)};
    const RowGeometry g = layoutRow(slot, item, flags, rowTimeText(item));
    const qreal shift = -swipeOffset(item.id);
    QRectF box;
    switch (part) {
        case Part::row: box = g.card; break;
        case Part::joinPill: box = g.join; break;
        case Part::statusEmoji: box = g.emoji; break;
        case Part::selectCircle: box = g.circle; break;
        default: break;
    }
    if (box.isEmpty()) return {};
    return box.translated(shift, 0).toAlignedRect();
}

// The small parts are tried before the row, which takes any point they leave. The select circle is
// not tried, so a click on it counts as one on the row.
ConversationsListWidget::Hit ConversationsListWidget::hitTest(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return {};
    const int row = index.row();
    for (Part part : {Part::more, Part::archive, Part::joinPill, Part::statusEmoji}) {
        if (partRect(row, part).contains(pos)) return {row, part};
    }
    return {row, Part::row};
}

// Moves the swipe from where it is to offset, with one animation made on first use and shared by
// all rows. The id stays set until a closing ends, so the row keeps its offset on the way back.
void ConversationsListWidget::snapTo(const QString& id, qreal offset) {
    if (!m_snap) {
        m_snap = new QVariantAnimation(this);
        m_snap->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_snap, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_swipe = value.toReal();
            viewport()->update();
        });
    }
    m_snap->stop();
    m_swipeId = id;
    m_snap->setStartValue(m_swipe);
    m_snap->setEndValue(offset);
    m_snap->setDuration(shared::motion::duration(200));
    // Each handler captures its own target, so the one from the previous call has to go or it
    // would also set the old target at the end.
    disconnect(m_snap, &QVariantAnimation::finished, this, nullptr);
    // Connected before start, because a duration of 0 can finish within that call. The handler
    // sets the exact target and, at 0, lets go of the row.
    connect(m_snap, &QVariantAnimation::finished, this, [this, offset] {
        m_swipe = offset;
        if (offset <= 0) m_swipeId.clear();
        viewport()->update();
    });
    m_snap->start();
}

void ConversationsListWidget::closeSwipe() {
    if (m_swipeId.isEmpty()) return;
    snapTo(m_swipeId, 0);
}

// Watches the viewport ahead of a pull-to-refresh frame and settles which
// of the two a drag belongs to.
class SwipeOrPull : public QObject {
public:
    explicit SwipeOrPull(ConversationsListWidget* list) : QObject(list), m_list(list) {}

protected:
    // Returning true keeps an event from the list and from filters asked later. Presses and
    // releases pass; a sideways move is handed to the list directly and then held back.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* press = static_cast<QMouseEvent*>(event);
                if (press->button() != Qt::LeftButton) return false;
                m_pressed = true;
                m_axis = Axis::undecided;
                m_pressPos = press->position();
                return false;
            }
            case QEvent::MouseMove: {
                auto* move = static_cast<QMouseEvent*>(event);
                if (!m_pressed || !(move->buttons() & Qt::LeftButton)) return false;
                const QPointF delta = move->position() - m_pressPos;
                if (m_axis == Axis::undecided) {
                    // Up to 8 in both directions the move is swallowed and nothing is decided. A
                    // tie counts as up and down: (12, 5) is sideways, (9, 9) is not. The choice
                    // then holds until the next press.
                    if (std::abs(delta.x()) <= kSlop && std::abs(delta.y()) <= kSlop) return true;
                    m_axis = std::abs(delta.x()) > std::abs(delta.y()) ? Axis::sideways : Axis::upDown;
                    // An up or down drag is no tap and no swipe for the rows.
                    if (m_axis == Axis::upDown) m_list->m_pressing = false;
                }
                if (m_axis == Axis::upDown) return false;
                m_list->mouseMoveEvent(move);
                return true;
            }
            case QEvent::MouseButtonRelease: m_pressed = false; return false;
            default: return false;
        }
    }

private:
    enum class Axis { undecided, sideways, upDown };
    static constexpr qreal kSlop = 8;
    ConversationsListWidget* m_list;
    bool m_pressed = false;
    Axis m_axis = Axis::undecided;
    QPointF m_pressPos;
};

// Qt asks the filter installed last first, so this call must come after the filters it is to get
// ahead of. The list is the filter's parent and deletes it.
void ConversationsListWidget::keepSwipesFromPulls() { viewport()->installEventFilter(new SwipeOrPull(this)); }

void ConversationsListWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressPos = event->position().toPoint();
    m_pressRow = indexAt(m_pressPos).row();
    m_pressing = true;
    m_dragging = false;
    m_pressClosedSwipe = false;
    // A press off the open row's actions closes it and does nothing else.
    if (!m_swipeId.isEmpty()) {
        const Hit hit = hitTest(m_pressPos);
        const bool onActions = hit.part == Part::more || hit.part == Part::archive;
        if (!onActions) {
            closeSwipe();
            m_pressClosedSwipe = true;
        }
    }
    m_dragStart = m_pressRow >= 0 ? swipeOffset(m_model->at(m_pressRow).id) : 0;
    viewport()->update();
}

void ConversationsListWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int hover = (event->buttons() & Qt::LeftButton) ? m_hoverRow : indexAt(pos).row();
    if (hover != m_hoverRow) {
        m_hoverRow = hover;
        viewport()->update();
    }
    if (!m_pressing) return;
    const QPoint delta = pos - m_pressPos;
    // A swipe starts past 8 units and more sideways than up or down; after that m_dragging holds
    // and the direction is not asked again.
    if (!m_dragging && std::abs(delta.x()) > 8 && std::abs(delta.x()) > std::abs(delta.y()) && swipeable(m_pressRow)) {
        m_dragging = true;
        const QString id = m_model->at(m_pressRow).id;
        // The press may have started a closing animation, on this row or another. It writes
        // m_swipe too, so it is stopped and the row starts from 0.
        if (m_swipeId != id || m_pressClosedSwipe) {
            // Opening one row closes any other at once.
            if (m_snap) m_snap->stop();
            m_swipeId = id;
            m_swipe = 0;
            m_dragStart = 0;
        }
    }
    if (m_dragging) {
        // Dragging left gives a negative delta and a growing offset: from 0, a delta of −60 gives
        // 60; from an open 133.76, a delta of 40 gives 93.76.
        m_swipe = qBound<qreal>(0, m_dragStart - delta.x(), actionsWidth());
        viewport()->update();
    }
}

void ConversationsListWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressing) return;
    m_pressing = false;
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        m_dragging = false;
        // Past half of the width the row opens, else it closes: of 133.76, an offset of 93.76
        // opens and one of 60 closes.
        snapTo(m_swipeId, m_swipe > actionsWidth() / 2 ? actionsWidth() : 0);
        return;
    }
    viewport()->update();
    if (m_pressClosedSwipe) return;
    // Both distances are added, so a release 5 across and 4 down, 9 in all, is no tap.
    if ((pos - m_pressPos).manhattanLength() > 8) return;
    tap(pos);
}

// Qt sends a double click in place of the second press; treated as a press, it lets the second
// release count as a tap too.
void ConversationsListWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ConversationsListWidget::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    m_hoverRow = -1;
    viewport()->update();
}

void ConversationsListWidget::tap(const QPoint& pos) {
    const Hit hit = hitTest(pos);
    if (hit.row < 0) return;
    openRowPart(hit.row, hit.part);
}

bool ConversationsListWidget::hasJoinPill(int row) const {
    if (row < 0 || row >= m_model->rowCount() || m_selecting) return false;
    return isJoinable(m_model->at(row).id);
}

bool ConversationsListWidget::isJoinable(const QString& conversationId) const {
    return m_calls->joinable && m_calls->joinable(conversationId);
}

// Sets the keyboard's stop. The row is clamped, so Up on the first row stays there and −1 leads to
// row 0. A pill that is not shown falls back to its row.
void ConversationsListWidget::focusStop(int row, Part part, bool show) {
    if (m_model->rowCount() == 0) {
        m_focusRow = -1;
        viewport()->update();
        return;
    }
    m_focusRow = std::clamp(row, 0, m_model->rowCount() - 1);
    m_focusPart = part == Part::joinPill && hasJoinPill(m_focusRow) ? Part::joinPill : Part::row;
    if (show) scrollTo(m_model->index(m_focusRow));
    viewport()->update();
}

void ConversationsListWidget::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Entered forwards: the first row on screen; backwards: its last stop.
    int row = m_focusRow;
    if (row < 0 || row >= m_model->rowCount() || !visualRect(m_model->index(row)).intersects(viewport()->rect()))
        row = qMax(0, indexAt(QPoint(viewport()->width() / 2, 1)).row());
    // Backwards asks for the pill, and focusStop turns that into the row when there is none. A
    // window that comes back leaves m_focusByKeys as it was, so an earlier ring returns.
    const bool backwards = event->reason() == Qt::BacktabFocusReason;
    // The ring shows for the keyboard, not for a window that came to the front.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_focusByKeys = event->reason() == Qt::TabFocusReason || backwards;
    // Only the keyboard's arrival moves the list to its stop.
    focusStop(row, backwards ? Part::joinPill : Part::row, m_focusByKeys);
}

void ConversationsListWidget::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

// Tab visits the row, then its pill, then leaves the list; Shift+Tab goes the other way. Other
// rows are reached with the arrow keys.
bool ConversationsListWidget::focusNextPrevChild(bool next) {
    // Between a row and its pill the focus stays in the list.
    if (hasFocus() && m_focusRow >= 0) {
        m_focusByKeys = true;
        if (next && m_focusPart == Part::row && hasJoinPill(m_focusRow)) {
            focusStop(m_focusRow, Part::joinPill);
            return true;
        }
        if (!next && m_focusPart == Part::joinPill) {
            focusStop(m_focusRow, Part::row);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void ConversationsListWidget::keyPressEvent(QKeyEvent* event) {
    m_focusByKeys = true;
    const int rows = m_model->rowCount();
    // The keypad flag is let through because some platforms set it on arrow keys. Any other
    // modifier sends the key to the base view.
    if (rows == 0 || event->modifiers() & ~Qt::KeypadModifier) {
        QListView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up: focusStop(m_focusRow - 1, Part::row); return;
        case Qt::Key_Down: focusStop(m_focusRow + 1, Part::row); return;
        case Qt::Key_Home: focusStop(0, Part::row); return;
        case Qt::Key_End: focusStop(rows - 1, Part::row); return;
        default: break;
    }
    if (shared::isActivationKey(event) && m_focusRow >= 0 && m_focusRow < rows) {
        openRowPart(m_focusRow, m_focusPart);
        return;
    }
    QListView::keyPressEvent(event);
}

void ConversationsListWidget::openRowPart(int row, Part part) {
    // A copy, as the handlers below may change the model while the id and title are still needed.
    const ConversationViewItem item = m_model->at(row);
    switch (part) {
        case Part::more:
        case Part::archive:
            closeSwipe();
            if (part == Part::more && m_options.onMore) m_options.onMore(item);
            if (part == Part::archive && m_options.onArchive) m_options.onArchive(item);
            return;
        case Part::joinPill:
            if (m_calls->join)
                m_calls->join(item.id, item.title);
            else
                CallsAppRouter::openCallPage(item.id, item.title, false);
            return;
        default: break;
    }
    // While selecting, a tap flips the row's tick in the model and still calls onTap, so that
    // handler must expect both cases.
    if (m_selecting) {
        const bool ticked = !item.isSelected;
        m_model->change(item.id, [ticked](ConversationViewItem& r) { r.isSelected = ticked; });
    }
    if (m_options.onTap) m_options.onTap(item.id);
}

bool ConversationsListWidget::viewportEvent(QEvent* event) {
    // The status emoji is the one part with a tip; elsewhere an open tip is hidden. Returning true
    // keeps the base view from handling the event as well.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitTest(help->pos());
        if (hit.part == Part::statusEmoji) {
            const auto& status = m_model->at(hit.row).status;
            QToolTip::showText(help->globalPos(), status ? status->label() : QString(), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

}  // namespace conversation
