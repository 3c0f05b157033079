/*
 * Holds the layout and appearance rules of the chat list: which rows join, their spacing and
 * insets, date and time labels, link and emoji detection, the bubble outline, and status marks.
 * The functions decide from their arguments or the bubble's own fields and change nothing, so they
 * can be called in any order. Days and clock times are taken in the machine's local time zone. For
 * a message's status, resolvedStatus() reduces the row to one value, from which mark() and
 * markColor() pick the sign and its colour.
 */
#include "shared/widgets/chat/chat_list_rules.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"

namespace shared {

namespace {
constexpr QColor kTeal = shared::AppColors::secondary.s2;

bool isThreadPost(const ChatRow& row) { return row.meta(QStringLiteral("threadPost")) == QVariant(true); }
}  // namespace

QDateTime ChatListRules::localTime(const ChatRow& row) {
    return QDateTime::fromMSecsSinceEpoch(row.createdAt.millisecondsSinceEpoch()).toLocalTime();
}

bool ChatListRules::isSameDay(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

// A missing neighbour never joins, so the ends of the list need no special case. The order of the
// two rows does not matter, as the time gap is taken without its sign.
bool ChatListRules::joins(const ChatRow* a, const ChatRow* b) {
    if (!a || !b || a->authorId != b->authorId) return false;
    if (a->kind == ChatRowKind::system || b->kind == ChatRowKind::system) return false;
    if (isThreadPost(*a) || isThreadPost(*b)) return false;
    if (!isSameDay(localTime(*a), localTime(*b))) return false;
    // The limit is five minutes and is itself excluded: 10:00:00 joins 10:04:59 but not 10:05:00.
    // Rows at 23:59 and 00:01 stay apart because of the day check above.
    return std::abs(b->createdAt.differenceInMicroseconds(a->createdAt)) < 300 * common::DateTime::kMicrosPerSecond;
}

QString ChatListRules::formatDateSeparator(const QDateTime& time, const QDate& today) {
    const QDate day = time.date();
    // Positive for days in the past. A day in the future gives a negative number and so falls
    // through to the written date.
    const qint64 days = day.daysTo(today);
    if (days == 0) return tr(QStringLiteral("today"));
    if (days == 1) return tr(QStringLiteral("yesterday"));
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year(), 4, 10, QLatin1Char('0'));
}

QMarginsF ChatListRules::sideInsets(ChatListStyle style, bool mine) {
    // These defaults hold for chats that are not between people, on desktop or not. In a people
    // chat on desktop, an own row gets 80 on the left and 24 on the right.
    qreal near = 32, far = 72;
    if (style.isPeopleChat) {
        near = style.isDesktop ? 24 : 8;
        far = style.isDesktop ? 80 : 52;
    }
    // Own rows keep the far inset on the left, others' on the right.
    return mine ? QMarginsF(far, 0, near, 0) : QMarginsF(near, 0, far, 0);
}

// Joining changes the spacing only in people chats; elsewhere it is 4 either way.
qreal ChatListRules::verticalSpacing(ChatListStyle style, bool joinedAsText) {
    if (!style.isPeopleChat) return 4;
    if (style.isDesktop) return joinedAsText ? 2.5 : 6;
    return joinedAsText ? 1.5 : 5;
}

bool ChatListRules::isHighlighted(const QString& rowId, const std::optional<QString>& highlighted) {
    if (!highlighted) return false;
    // The colon keeps ids that merely begin alike apart: highlighting "m1" also marks "m1:2", but
    // not "m12".
    return rowId == *highlighted || rowId.startsWith(*highlighted + u':');
}

std::optional<QUrl> ChatListRules::linkAddress(const QString& text) {
    // Lower case is used only for the test; the address keeps the letters as written.
    const QString address =
        text.toLower().startsWith(QStringLiteral("www.")) ? QStringLiteral("https://") + text : text;
    const QUrl url(address, QUrl::StrictMode);
    // A bare host name parses as a relative path and counts as valid, so the missing scheme is
    // what rejects it.
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

// The names are compared with case, and a row of another kind is not an agent row even if its
// author matches.
bool ChatListRules::isAgentRow(const ChatRow& row) {
    static const QStringList reserved{QStringLiteral("thinking"), QStringLiteral("narration"),
                                      QStringLiteral("options"), QStringLiteral("action_required")};
    return row.kind == ChatRowKind::text && reserved.contains(row.authorId);
}

std::optional<qreal> jumboEmojiSize(const QString& text) {
    // This first test is broad: emoji components include digits, so "123" passes here and is
    // turned down by the check on each cluster below.
    static const QRegularExpression emojiOnly(
        QStringLiteral("^[\\p{Extended_Pictographic}\\p{Emoji_Component}\\x{200D}\\x{FE0F}\\s]+$"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Flags are pairs of regional indicators, which are not pictographic themselves and so need
    // their own entry.
    static const QRegularExpression pictographic(QStringLiteral("\\p{Extended_Pictographic}|\\p{Regional_Indicator}"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !emojiOnly.match(trimmed).hasMatch()) return std::nullopt;
    QStringList clusters;
    // Counts what a reader sees as one sign, so a family joined from several emoji is one cluster.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const QString cluster = trimmed.mid(start, finder.position() - start);
        start = finder.position();
        // Spaces between emoji are allowed but do not count towards the three.
        if (!cluster.trimmed().isEmpty()) clusters.append(cluster);
    }
    if (clusters.isEmpty() || clusters.size() > 3) return std::nullopt;
    for (const QString& cluster : clusters)
        if (!pictographic.match(cluster).hasMatch()) return std::nullopt;
    static constexpr qreal sizes[] = {56, 46, 38};
    // One emoji gives 56, two give 46 and three give 38; the checks above keep the index between 0
    // and 2.
    return sizes[clusters.size() - 1];
}

std::array<qreal, 4> ChatBubbleBorder::cornerRadii() const {
    // The inner corners sit on the bubble's side.
    const qreal top = innerTopRadius(), bottom = innerBottomRadius();
    // The order is top-left, top-right, bottom-right, bottom-left, which path() relies on when it
    // unpacks them. Own bubbles have their inner corners on the right, others on the left.
    if (isMine) return {radius, top, bottom, radius};
    return {top, radius, radius, bottom};
}

// Runs clockwise from the top edge. The radii are not limited here, so the box must have room for
// the two on each side.
QPainterPath ChatBubbleBorder::path(const QRectF& box) const {
    const auto [tl, tr, br, bl] = cornerRadii();
    QPainterPath path;
    const qreal l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    path.moveTo(l + tl, t);
    path.lineTo(r - tr, t);
    // With a radius of zero the line before already ends in the corner, and no arc is needed.
    if (tr > 0) path.arcTo(r - 2 * tr, t, 2 * tr, 2 * tr, 90, -90);
    path.lineTo(r, b - br);
    if (br > 0) path.arcTo(r - 2 * br, b - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(l + bl, b);
    if (bl > 0) path.arcTo(l, b - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(l, t + tl);
    if (tl > 0) path.arcTo(l, t, 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    // Uniting the shapes removes the edge between bubble and tail, so an outline drawn along the
    // path shows no seam.
    if (tail) path = path.united(spur(box));
    return path;
}

QPainterPath ChatBubbleBorder::spur(const QRectF& box) const {
    QPainterPath spur;
    if (!tail) return spur;
    // The sign s mirrors the tail for the other side. For an own box with right edge 200 and
    // bottom 100, it leaves the side at (200, 84) and ends in a tip at (207, 100), so it reaches 7
    // units outside the box.
    const qreal x = isMine ? box.right() : box.left(), s = isMine ? 1 : -1, b = box.bottom();
    spur.moveTo(x, b - 16);
    spur.cubicTo(x, b - 6, x + 2 * s, b - 1.5, x + 7 * s, b);
    spur.lineTo(x, b);
    spur.closeSubpath();
    return spur;
}

QColor ChatBubbleColors::meta(bool mine) {
    QColor teal = kTeal;
    teal.setAlphaF(0.8f);
    return mine ? teal : argb(0xFF8A95A4);
}

QColor ChatBubbleColors::fill(bool mine) { return mine ? argb(0xFFD7F4E5) : argb(0xFFFFFFFF); }

QString MessageMetaWidget::formatTime(const common::DateTime& time) {
    return QDateTime::fromMSecsSinceEpoch(time.millisecondsSinceEpoch())
        .toLocalTime()
        .toString(QStringLiteral("HH:mm"));
}

// An explicit status wins over the older-style hints below it. Among those, sending comes before
// failure, so a row with both shows as sending, and a row with neither counts as sent.
ResolvedStatus MessageMetaWidget::resolvedStatus(const ChatRow& row) {
    if (row.status) {
        switch (*row.status) {
            case ChatRowStatus::sending: return ResolvedStatus::sending;
            case ChatRowStatus::error: return ResolvedStatus::error;
            case ChatRowStatus::seen: return ResolvedStatus::seen;
            // Delivered has no sign of its own and looks the same as sent.
            case ChatRowStatus::sent:
            case ChatRowStatus::delivered: return ResolvedStatus::sent;
        }
    }
    if (row.meta(QStringLiteral("sending")) == QVariant(true)) return ResolvedStatus::sending;
    if (row.failedAt) return ResolvedStatus::error;
    return ResolvedStatus::sent;
}

StatusMark MessageMetaWidget::mark(ResolvedStatus status) {
    switch (status) {
        case ResolvedStatus::sending: return StatusMark::clock;
        case ResolvedStatus::error: return StatusMark::exclamation;
        case ResolvedStatus::seen: return StatusMark::doubleTick;
        case ResolvedStatus::sent: break;
    }
    return StatusMark::singleTick;
}

QColor MessageMetaWidget::markColor(ResolvedStatus status, const std::optional<QColor>& color,
                                    const QColor& metaColor) {
    // The caller's `color` affects only the seen mark. Errors are red whatever is passed, and
    // sending and sent follow the colour of the time text.
    if (status == ResolvedStatus::error) return argb(0xFFCF2A2A);
    if (status == ResolvedStatus::seen) return color.value_or(kTeal);
    return metaColor;
}

QColor MessageMetaWidget::defaultColor() {
    QColor c = AppColors::secondary.s10;
    c.setAlphaF(0.6f);
    return c;
}

}  // namespace shared
